/*
 * Redraws what lies under a button drawn in place. For the backlog view, the button's rectangle is
 * darkened and the overlapping part of the view's frame is drawn over it. For a message window,
 * the window rectangle is redrawn on the screen whose bits are the destination.
 */
#include "scenario/window/button_underlay.h"

#include <algorithm>

#include "scenario/backlog/backlog_view_draw.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_window.h"
#include "scenario/scene/screen_selector.h"
#include "scenario/scene/sprite_part.h"

void DarkenUnderBacklogButton(int x, int y, int w, int h, uint8_t* destination) {
  const CMsgWindow* view = g_pBacklogWnd;
  if (!view || !destination || w <= 0 || h <= 0) return;
  // Right and bottom here are the last pixels covered: a 10-wide button at x 5 spans 5 to 14.
  DarkenBacklogRect(RECT{x, y, x + w - 1, y + h - 1}, destination, destination);
  const CSprite& frame = view->m_Frame;
  if (!frame.m_szName[0]) return;
  // The part of the frame under the button, cut to the frame.
  const int left = view->m_nX + frame.m_nX, top = view->m_nY + frame.m_nY;
  // The offsets into the frame are clamped to its size. A button from x 0 to 20 over a frame
  // starting at x 10 draws frame columns 0 to 9 at x 10.
  const int sx = std::max(x - left, 0), sy = std::max(y - top, 0);
  const int ex = std::min(x + w - left, static_cast<int>(frame.m_nWidth));
  const int ey = std::min(y + h - top, CelHeight(frame));
  if (ex <= sx || ey <= sy) return;
  DrawSpritePart(&frame, sx, sy, ex - sx, ey - sy, left + sx, top + sy, destination);
}

void RedrawWindowUnderButton(int x, int y, int w, int h, uint8_t* destination) {
  // The destination is matched to a screen by its bits; a buffer that belongs to none of these
  // screens draws nothing.
  for (int selector : {kScreenFront, kScreenScene, kScreenClean, kScreenBase}) {
    const VirtualScreen* screen = ScreenOf(selector);
    if (screen && screen->m_pBits == destination) return MsgRedrawWindowRect(selector, RECT{x, y, x + w, y + h});
  }
}
