// The screens' fades: a fixed number of steps, each mixing two pictures into
// the shown one through the core's tables, painted and held for its time
// (15 ms unless the screen paces it by its frame interval). The caller then
// puts the exact target on the picture.
#pragma once
#include <cstdint>
#include <functional>

#include "graphics/picture/blend_tables.h"

class CBuffer;
class IProgMode;

// The weights of the steps: first, first + step, ... (`count` of them),
// each held `ms` after it began.
struct FadeSteps {
  int first;
  int step;
  int count;
  uint32_t ms = 15;
};

enum : int {
  kFadeEvenWithEffectsOff = 0x1,  // the steps are drawn whatever the effects setting
  kFadeCancelEnds = 0x2,          // cancel ends the screen and skips to the end
};

// Each step pumps once, draws `mix(a)`, paints the whole picture and holds
// until its time after it began. Ctrl held at the end of a step skips the
// remaining steps (one step is always shown); with the effects switched off
// no step is drawn (unless asked). False when the screen ended during a
// pump: the fade ends there, without its target.
bool RunFadeSteps(IProgMode* screen, FadeSteps steps, int flags, const std::function<void(int a)>& mix);

// Every byte v of `from` becomes row[v] in `to` (row a of the
// multiplication table: v * (a + 1) / 256).
void ScaleBytes(const CBuffer& from, const uint8_t* row, CBuffer* to);
// Every byte pair becomes blend[s * 256 + d] (one alpha's blend table: s
// weighted (a + 1) / 256), or s where the two are equal.
void CrossBlend(const CBuffer& s, const CBuffer& d, const uint8_t* blend, CBuffer* to);

// The tables a screen reaches through its one pointer.
inline const uint8_t* MulRow(const CAlphaTables* tables, int a) { return tables->m_AlphaMulTable[a]; }
inline const uint8_t* BlendOf(CAlphaTables* tables, int a) { return AlphaBlendPlane(tables, a); }
