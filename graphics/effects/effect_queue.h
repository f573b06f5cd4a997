// The effect queue: slot 0 holds the running effect (code 0 = none), slots 1
// to 7 the queued sprite motions. Starters put a code and its parameters in;
// the 30 Hz tick advances and finishes them.
#pragma once
#include <cstdint>

constexpr int kEffectSlots = 8;
constexpr int32_t kEffectTypewriter = 75;  // a message being typed

struct EffectSlot {
  int32_t nCode;
  int32_t p[8];     // p1 to p8
  int32_t work[2];  // the runner's own words
};
static_assert(sizeof(EffectSlot) == 44, "EffectSlot is 11 words");

extern EffectSlot g_EffectQueue[kEffectSlots];

// Starts an effect in slot 0 with cleared work words; queued motions are
// cancelled.
void SetEffect(int32_t code, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0, int32_t p4 = 0,
               int32_t p5 = 0, int32_t p6 = 0, int32_t p7 = 0, int32_t p8 = 0);
// A code below 68 goes into slot 0; a queued motion (68 and above) into the
// first free slot of 1 to 7, and is dropped when none is free. p6 to p8 and
// the work words of the slot become 0.
void QueueEffect(int32_t code, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0, int32_t p4 = 0, int32_t p5 = 0);
// Codes and parameters of every slot to 0; the runners' work words stay.
void ResetEffectQueue();
// Every word of every slot to 0.
void ClearEffectQueue();
// Ends the running effect: the queued motions move down one slot (their work
// words stay where they are) and the last slot empties.
void PopEffect();
