// The effect queue's per-tick run: slot 0's transition or effect step, the
// animated sprites and the overlays, and the finishing steps the transitions
// share.
#pragma once
#include <cstdint>

class CBuffer;

// Non-zero when the front screen changed; the caller presents the whole picture.
int RunFrameEffects();
// The per-tick redraw of a moving scene (codes 0 to 2 and 71 to 75) and the
// sprite effects; 1 when the front screen changed.
int RunSceneEffect(CBuffer* front, CBuffer* base);
// The page clear, the cut, the transitions from the old picture (the clean
// screen) to the new one (the base screen) and the fades; 1 when the front
// screen changed (a page clear presents the window itself and answers 0).
int RunScreenTransition(CBuffer* front, CBuffer* oldPicture, CBuffer* newPicture);

// A timed effect ends on this tick whatever its progress: while skipping,
// with effects off, or with a duration of 0 or below.
bool EffectEndsNow(int32_t duration);
// (now - start) * scale / duration in unsigned 32-bit arithmetic, the
// progress the timed effects draw by; `duration` is positive.
uint32_t EffectProgress(int32_t start, int32_t duration, uint32_t scale);

// What every finish ends with: slot 0 popped, the wait released (the backlog
// view stays), saving and loading enabled, the next frame pass idle.
void EndEffect();
// The new picture into the clean and front screens with the overlays over it,
// then EndEffect. 1.
int FinishTransition(CBuffer* front, CBuffer* clean, const CBuffer* newPicture);
// The front screen kept as the clean one (the new picture is not shown) and
// the scene held, then EndEffect. 1.
int FinishHeldTransition(CBuffer* front, CBuffer* clean);
// The end of the load cross-fade (80): the new picture in place with the
// overlays, slot 0 popped, and the wait state and page saved with the game
// back instead of a release. 1.
int FinishLoadFade(CBuffer* front, CBuffer* clean, const CBuffer* newPicture);
