/*
 * Fetches the current message window, reporting an error when there is none. Also shows and
 * redraws a window over the scene and moves its text cursor down by one line step.
 */
#include "scenario/window/message_show.h"

#include "scenario/window/message_draw.h"
#include "scenario/window/message_window.h"
#include "scenario/scene/screen_selector.h"
#include "scenario/script/script_error.h"
#include "scenario/saved/settings.h"

CMsgWindow* RequireMsgWindow(const char8_t* missing) {
  CMsgWindow* window = CurrentMsgWindow();
  // Null is still returned after the error, so callers must check it.
  if (!window) ShowScriptErrorF(kCaptionDebug, missing);
  return window;
}

void EnsureWindowShown(CMsgWindow* window) {
  // Only state 1 skips the redraw; both hidden (0) and not yet shown (2) become shown.
  if (window->m_nShown == 1) return;
  window->m_nShown = 1;
  RedrawMessageWindow(window);
}

void RedrawMessageWindow(CMsgWindow* window) { ShowMessageWindow(window, kScreenScene, 1); }

int LineStep(const CMsgWindow* window) { return window->m_nLineGap + g_nFontSize; }

void MoveToNextTextLine(CMsgWindow* window) {
  window->m_nColumn = 0;
  window->m_nCursorX = window->m_nOriginX;
  // The page line count is left as it is. With gap 3 and font size 24 the cursor moves down 27.
  window->m_nCursorY = static_cast<int16_t>(window->m_nCursorY + LineStep(window));
}
