/*
 * Puts an effect in slot 0 of the shared queue and marks each later slot empty by zeroing only its
 * code.
 */
#include "graphics/effect_queue.h"

EffectSlot g_EffectQueue[kEffectSlots];

void SetEffect(int32_t code, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5,
               int32_t p6, int32_t p7, int32_t p8) {
  g_EffectQueue[0] = EffectSlot{code, {p1, p2, p3, p4, p5, p6, p7, p8}, {0, 0}};
  for (int i = 1; i < kEffectSlots; ++i) g_EffectQueue[i].nCode = 0;
}
