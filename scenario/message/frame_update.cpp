// The 30 Hz tick and the prompt icon's animation: the icon changes cel every
// 66 ms and starts again after its last one.
#include <algorithm>
#include <utility>
#include <vector>

#include "frame/app_frame.h"
#include "graphics/screen/draw_rect.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/effects/frame_effects.h"
#include "graphics/picture/screen_scissor.h"
#include "graphics/scene/redraw_region.h"
#include "graphics/scene/sprite.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/screen/virtual_screen.h"
#include "graphics/screen/window_present.h"
#include "scenario/window/message_window.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "scenario/sound/sound_fade.h"

namespace {

constexpr uint32_t kPromptCelMs = 66;
constexpr int32_t kEffectPageClear = 1;

// The cel from the end the animation has reached; restarts past the last.
int PromptIconStep(int lastCel) {
  const uint32_t now = AppFrame().Now();
  uint32_t elapsed = (now - g_dwPromptAnimStart) / kPromptCelMs;
  if (elapsed > static_cast<uint32_t>(lastCel)) {
    g_dwPromptAnimStart = now;
    elapsed = 0;
  }
  return static_cast<int>(elapsed);
}

// The icon as a tick last drew it, or found it still drawn.
struct PromptDrawn {
  const CSprite* icon = nullptr;
  int x = 0, y = 0, cel = 0;
  uint64_t tick = 0;  // the tick's redraw it stood after
  bool operator==(const PromptDrawn&) const = default;
};
PromptDrawn g_LastPrompt;

void DrawPromptIcon(const CMsgWindow& window, CSprite& icon, CDrawRect& collector, const TileRegion* held,
                    PromptDrawn before) {
  const int lastCel = std::max<int>(icon.m_nLastCel, 0);
  const int w = icon.m_nWidth;
  const int h = CelHeight(icon);
  const int x = window.m_nX + icon.m_nX;
  const int y = window.m_nY + icon.m_nY;
  const int step = PromptIconStep(lastCel);
  // Only the part inside the picture is restored and collected.
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = std::min(x + w, kVsWidth), bottom = std::min(y + h, kVsHeight);
  if (right <= left || bottom <= top) return;
  // A held redraw that did not reach the icon left it on the front screen as
  // the tick before drew it: in the same cel there is nothing to draw.
  ++before.tick;
  g_LastPrompt = PromptDrawn{&icon, x, y, lastCel - step, TickRedrawSerial()};
  if (held && before == g_LastPrompt && !held->Touches(left, top, right - left, bottom - top)) return;
  VsCopyRect(left, top, right - 1, bottom - 1, left, top, g_pVsScene, g_pVsFront);
  const CSprite& frame = window.m_Frame;
  const int fx = icon.m_nX - frame.m_nX, fy = icon.m_nY - frame.m_nY;
  if (frame.m_szName[0] && g_pVsFront && fx >= 0 && fy >= 0 && fx + w < frame.m_nWidth &&
      fy + h < frame.m_nHeight)
    DrawPaletted8Alpha(&frame, fx, fy, w, h, x, y, g_pVsFront->m_pBits, 255);
  DrawSprite(&icon, x, y, g_pVsFront, lastCel - step, lastCel, 255, 0, 0);
  collector.Add(left, top, left, top, right - left, bottom - top);
}

void AnimatePrompt(CDrawRect& collector, const TileRegion* held) {
  const PromptDrawn before = std::exchange(g_LastPrompt, PromptDrawn{});
  if (g_nPending != PND_PROMPT && g_nPending != PND_FPROMPT) return;
  CMsgWindow* window = CurrentMsgWindow();
  if (!window || window->m_nShown != 1) return;
  if (IsSkipping()) {
    if (g_nPending == PND_FPROMPT) SetEffect(kEffectPageClear, g_nCurMsgWnd);
    return;
  }
  CSprite& icon = g_nPending == PND_FPROMPT ? window->m_FpIcon : window->m_PpIcon;
  if (icon.m_szName[0]) DrawPromptIcon(*window, icon, collector, held, before);
}

// A redraw held to what moved shows just that, with the prompt icon, in one present.
void PresentHeldRedraw(const TileRegion& held, CDrawRect& collector) {
  std::vector<ScreenRect> rects = held.Rects();
  RECT source, dest;
  if (collector.Collected()) {
    collector.GetAndReset(&source, &dest);
    rects.push_back(ScreenRect{dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top});
  }
  BlitRectsToWindow(rects);
}

}  // namespace

void FrameUpdate() {
  SoundFadeTick();
  CUBitBlt collector;
  const int redrawn = RunFrameEffects();
  const TileRegion* held = redrawn ? HeldTickRegion() : nullptr;
  if (redrawn && !held) collector.Add(0, 0, 0, 0, kVsWidth, kVsHeight);
  // Drawn right after the tick's redraw, the icon is part of what the tick
  // leaves: the next held redraw keeps it unless something reaches it.
  const bool afterTick = redrawn && TickRedrawKnowsTheScreens() && !FrontDamageTouches(0, 0, kVsWidth, kVsHeight);
  AnimatePrompt(collector, held);
  if (afterTick) ForgetFrontDamage();
  if (held) PresentHeldRedraw(*held, collector);
}
