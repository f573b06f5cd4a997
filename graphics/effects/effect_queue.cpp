/*
 * Slot 0 of the shared queue is the running effect; slots 1 to 7 hold queued motions in arrival
 * order, shifted down one per pop. Only the heads move, so runners' work words stay with their
 * slot.
 */
#include "graphics/effects/effect_queue.h"

#include <cstddef>
#include <cstring>

EffectSlot g_EffectQueue[kEffectSlots];

void SetEffect(int32_t code, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5,
               int32_t p6, int32_t p7, int32_t p8) {
  g_EffectQueue[0] = EffectSlot{code, {p1, p2, p3, p4, p5, p6, p7, p8}, {0, 0}};
  for (int i = 1; i < kEffectSlots; ++i) g_EffectQueue[i].nCode = 0;
}

namespace {

constexpr int32_t kFirstQueuedMotion = 68;

// Code and p1 to p8: what a reset or a pop moves, the work words excluded.
constexpr size_t kSlotHeadSize = offsetof(EffectSlot, work);

}  // namespace

void QueueEffect(int32_t code, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5) {
  const EffectSlot slot{code, {p1, p2, p3, p4, p5, 0, 0, 0}, {0, 0}};
  // Codes below 68 replace the running effect outright, its work words included.
  if (code < kFirstQueuedMotion) {
    g_EffectQueue[0] = slot;
    return;
  }
  for (int i = 1; i < kEffectSlots; ++i) {
    if (g_EffectQueue[i].nCode == 0) {
      g_EffectQueue[i] = slot;
      return;
    }
  }
}

void ResetEffectQueue() {
  for (EffectSlot& slot : g_EffectQueue) std::memset(&slot, 0, kSlotHeadSize);
}

void ClearEffectQueue() { std::memset(g_EffectQueue, 0, sizeof g_EffectQueue); }

// With codes 70 and 72 in slots 1 and 2, a pop leaves 70 running in slot 0, 72 in slot 1 and slot
// 7 empty.
void PopEffect() {
  g_EffectQueue[0].nCode = 0;
  for (int i = 1; i < kEffectSlots; ++i) std::memcpy(&g_EffectQueue[i - 1], &g_EffectQueue[i], kSlotHeadSize);
  std::memset(&g_EffectQueue[kEffectSlots - 1], 0, kSlotHeadSize);
}
