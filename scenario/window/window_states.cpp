/*
 * Sets every non-null window in g_ppMsgWnd to not shown yet, either directly or, for shown
 * windows, after passing the window's rectangle through CopyRectToScreen between the front and
 * scene screens' pixels.
 */
#include "scenario/window/window_states.h"

#include "graphics/scene/scene_compose.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/window/message_window.h"

namespace {

constexpr uint8_t kShown = 1;
constexpr uint8_t kNotShownYet = 2;

}  // namespace

void MarkWindowsNotShown() {
  for (int i = 0; g_ppMsgWnd && i < g_nMsgWndCount; ++i)
    if (CMsgWindow* window = g_ppMsgWnd[i]) window->m_nShown = kNotShownYet;
}

void TakeShownWindowsOff() {
  for (int i = 0; g_ppMsgWnd && i < g_nMsgWndCount; ++i) {
    CMsgWindow* window = g_ppMsgWnd[i];
    if (!window || window->m_nShown != kShown) continue;
    // A window with no area skips the copy but is still marked.
    if (window->m_nW > 0 && window->m_nH > 0) {
      // This RECT is inclusive: a 600-wide window at x 20 has right 619.
      const RECT area{window->m_nX, window->m_nY, window->m_nX + window->m_nW - 1, window->m_nY + window->m_nH - 1};
      CopyRectToScreen(&area, g_pVsFrontBits, g_pVsSceneBits);
    }
    window->m_nShown = kNotShownYet;
  }
}
