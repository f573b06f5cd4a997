// The choices of a choice line in their window: grey, the highlighted one in
// the text colour.
#include <algorithm>

#include "scenario/message/choice.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_window.h"
#include "scenario/scene/screen_selector.h"
#include "scenario/text/text_colours.h"

namespace {

constexpr COLORREF kChoiceGrey = 0xC0C0C0;

bool IsChoice(int index) { return index >= 0 && index < std::min(g_nChoiceCount, kChoiceMax); }

// The window is shown for its choices when the player had hidden it.
void ShowIfHidden(CMsgWindow* window, int blit) {
  if (window->m_nShown != 0) return;
  window->m_nShown = 1;
  ShowMessageWindow(window, kScreenScene, blit);
}

// Choices take their colour from the text colour while they are drawn.
void DrawChoiceText(CMsgWindow* window, const CChoice& choice, COLORREF colour) {
  window->m_nCursorX = choice.x;
  window->m_nCursorY = choice.y;
  window->m_nColumn = 0;
  const COLORREF text = g_crText;
  g_crText = colour;
  DrawTextRun(window, choice.szText);
  g_crText = text;
}

RECT ChoiceBox(const CMsgWindow* window, const CChoice& choice) {
  const int x = window->m_nX + choice.x, y = window->m_nY + choice.y;
  return RECT{x, y, x + choice.w, y + choice.h};
}

// The box restored from the scene with the frame under it, then the text.
void RedrawChoice(CMsgWindow* window, int index, COLORREF colour) {
  const CChoice& choice = *g_apChoice[index];
  const RECT box = ChoiceBox(window, choice);
  CopyScreenArea(g_pVsScene, g_pVsFront, box.left, box.top, choice.w, choice.h);
  MsgRedrawWindowRect(kScreenFront, box);
  DrawChoiceText(window, choice, colour);
  PresentArea(box.left, box.top, choice.w, choice.h);
}

}  // namespace

void DrawChoices(CMsgWindow* window, int blit) {
  if (!window) return;
  ShowIfHidden(window, blit);
  window->m_nLine = 0;
  const COLORREF text = g_crText;
  for (int i = 0; IsChoice(i); ++i) {
    DrawChoiceText(window, *g_apChoice[i], i == g_nChoiceHover ? text : kChoiceGrey);
    ++window->m_nLine;
  }
}

void HighlightChoice(CMsgWindow* window, int oldIndex, int newIndex, RECT* out) {
  if (!window) return;
  ShowIfHidden(window, 1);
  if (IsChoice(oldIndex)) RedrawChoice(window, oldIndex, kChoiceGrey);
  if (IsChoice(newIndex)) RedrawChoice(window, newIndex, g_crText);
  g_nChoiceHover = IsChoice(newIndex) ? newIndex : -1;
  if (out) *out = IsChoice(newIndex) ? ChoiceBox(window, *g_apChoice[newIndex]) : RECT{};
}
