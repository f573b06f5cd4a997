// The gauge commands: making the gauges, setting their fields, drawing a
// gauge's bar into the scene and hiding gauges.
#include <cstdint>

#include "frame/sjis_text.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/scene/scene_compose.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/script/arg_values.h"
#include "scenario/script/args.h"
#include "scenario/commands/bad_index.h"
#include "scenario/scene/gauge.h"
#include "scenario/commands/picture_commands.h"
#include "scenario/script/script_error.h"

namespace {

constexpr int32_t kEffectGauge = 76;
constexpr int16_t kDirectionLeftToRight = 0;
constexpr int16_t kLastDirection = 3;  // 1 to 3 are accepted and not drawn

// The gauge commands take an argument only when it is an int.
int32_t IntArg(int n) { return g_anArgType[n] == '%' ? ArgInt(n) : 0; }

void ApplyGg(CGauge* g, int32_t function, int32_t a, int32_t b) {
  switch (function) {
    case 1:
      g->m_nW = static_cast<int16_t>(a);
      g->m_nH = static_cast<int16_t>(b);
      break;
    case 2:
      g->m_nX = static_cast<int16_t>(a);
      g->m_nY = static_cast<int16_t>(b);
      break;
    case 3: g->m_nTint = static_cast<int8_t>(a); break;
    case 4: g->m_nMax = static_cast<int16_t>(a); break;
    case 5: g->m_nDirection = static_cast<int16_t>(a); break;
    case 6:
      g->m_nRed = static_cast<uint8_t>(a >> 16);
      g->m_nGreen = static_cast<uint8_t>(a >> 8);
      g->m_nBlue = static_cast<uint8_t>(a);
      break;
    case 7: g->m_nValue = static_cast<int16_t>(a); break;
    case 8: g->m_nValue = static_cast<int16_t>(int64_t{g->m_nMax} * a / 100); break;
    default: break;
  }
}

bool IsFieldFunction(int32_t function) { return function >= 1 && function <= 8; }

// The front screen shows the scene under the gauge again before the bar is
// drawn or its effect starts.
void RestoreGaugeArea(const CGauge& g) {
  if (g.m_nW <= 0 || g.m_nH <= 0 || !g_pVsFrontBits || !g_pVsSceneBits) return;
  const RECT area{g.m_nX, g.m_nY, g.m_nX + g.m_nW - 1, g.m_nY + g.m_nH - 1};
  CopyRectToScreen(&area, g_pVsFrontBits, g_pVsSceneBits);
}

}  // namespace

void CmdGg() {
  const int32_t index = IntArg(0), function = IntArg(1), a = IntArg(2), b = IntArg(3);
  if (!IsFieldFunction(function)) {
    // More than a saved game brings back is refused, so that every save loads.
    if (index > kMaxGauges)
      return ShowScriptErrorF(kCaptionDebug, u8"gg 数指定が大きすぎます。ゲージは %d 個までです。", kMaxGauges);
    MakeGauges(index);
    return;
  }
  if (index == -1) {
    for (int i = 0; i < g_nGaugeCount; ++i)
      if (CGauge* g = GaugeAt(i)) ApplyGg(g, function, a, b);
    return;
  }
  CGauge* gauge = GaugeAt(index);
  if (!gauge) {
    ShowBadIndex("gg", IndexKind::kGauge);
    return;
  }
  ApplyGg(gauge, function, a, b);
}

void CmdGgOn() {
  const int32_t index = IntArg(0), time = IntArg(1);
  CGauge* gauge = GaugeAt(index);
  if (!gauge) {
    ShowBadIndex("gg", IndexKind::kGauge);
    return;
  }
  if (gauge->m_nDirection < kDirectionLeftToRight || gauge->m_nDirection > kLastDirection) {
    ShowScriptErrorF(kCaptionDebug, u8"ゲージ番号%dのゲージに設定された方向が不正です。", index);
    return;
  }
  if (gauge->m_nDirection != kDirectionLeftToRight) return;
  RestoreGaugeArea(*gauge);
  if (time == 0)
    DrawGaugeBar(*gauge);
  else if (gauge->m_nMax != 0)
    SetEffect(kEffectGauge, gauge->m_nX, gauge->m_nY, gauge->m_nW, gauge->m_nH, time);
  gauge->m_bShown = 1;
}

void CmdGgOff() {
  const int32_t index = ArgAsInt(0);
  if (index == -1) {
    for (int i = 0; i < g_nGaugeCount; ++i)
      if (CGauge* g = GaugeAt(i)) g->m_bShown = 0;
    return;
  }
  CGauge* gauge = GaugeAt(index);
  if (!gauge) {
    ShowBadIndex("ggoff", IndexKind::kGauge);
    return;
  }
  gauge->m_bShown = 0;
}
