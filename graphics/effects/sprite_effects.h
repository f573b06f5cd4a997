// The sprite effects of slot 0 (codes 39 to 67, and the queued motions 68 to
// 70 run by 65 to 67): one step a tick, the scene's normal sprites drawn into
// the front screen with the effect's sprite changed.
#pragma once
#include <cstdint>

class CBuffer;

// -1 for a code that is not a sprite effect; else 1 when the front changed.
int RunSpriteEffect(int32_t code, CBuffer* front, CBuffer* base);
