/*
 * Helpers the window commands share. They fetch the current window, with a script error when none
 * is set, show and redraw it, and step the text cursor down a line. A redraw pending in the core
 * state first recomposes the scene, then presents the whole picture instead of the window's
 * rectangle.
 */
#include "scenario/message_show.h"

#include "scenario/core_state.h"
#include "scenario/message_draw.h"
#include "scenario/message_window.h"
#include "scenario/script_error.h"
#include "scenario/settings.h"

CMsgWindow* RequireMsgWindow(const char8_t* missing) {
  CMsgWindow* window = CurrentMsgWindow();
  if (!window) ShowScriptErrorF(kCaptionDebug, missing);
  return window;
}

void EnsureWindowShown(CMsgWindow* window) {
  if (window->m_nShown == 1) return;
  window->m_nShown = 1;
  RedrawMessageWindow(window);
}

void RedrawMessageWindow(CMsgWindow* window) {
  int whole = 0;
  CCoreState* core = CoreState();
  if (core && core->m_bRedrawPending) {
    RedrawScene(0);
    core->m_bRedrawPending = 0;
    whole = 1;
  }
  DrawMessageWindow(window, 1, 3);
  PresentMessageWindow(window, whole);
}

// Example: a line gap of 4 with font size 24 steps 28 pixels.
int LineStep(const CMsgWindow* window) { return window->m_nLineGap + g_nFontSize; }

void MoveToNextTextLine(CMsgWindow* window) {
  window->m_nColumn = 0;
  window->m_nCursorX = window->m_nOriginX;
  window->m_nCursorY = static_cast<int16_t>(window->m_nCursorY + LineStep(window));
}
