/*
 * Restores the message display when a loaded game's fade ends. The saved wait state and no-prompt
 * flag return, and the page is redrawn with m_nShown set to 1 when the log line holds text. Then
 * either a pending choice list is drawn again in grey, or slot 0 of the effect queue is reset to
 * the typewriter with all its parameters zero.
 */
#include "scenario/message/load_fade.h"

#include <algorithm>
#include <iterator>

#include "graphics/effects/effect_queue.h"
#include "scenario/message/choice.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_show.h"
#include "scenario/window/message_window.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "scenario/text/text_colours.h"

namespace {

constexpr COLORREF kChoiceGrey = 0xC0C0C0;

// Every choice again at its place, none highlighted.
void RedrawChoices(CMsgWindow* window) {
  EnsureWindowShown(window);
  // No choice stays highlighted, so the first hover or key move redraws one.
  g_nChoiceHover = -1;
  const COLORREF text = g_crText;
  // The saved text colour is swapped for grey only while the choices are drawn.
  g_crText = kChoiceGrey;
  for (int i = 0; i < std::min(g_nChoiceCount, kChoiceMax); ++i) {
    const CChoice* choice = g_apChoice[i];
    window->m_nCursorX = choice->x;
    window->m_nCursorY = choice->y;
    window->m_nColumn = 0;
    DrawTextRun(window, choice->szText);
  }
  g_crText = text;
}

}  // namespace

void FinishLoadFade(int32_t pending, int32_t noPromptEnd) {
  g_nPending = static_cast<uint32_t>(pending);
  MoveCursorToChoiceIfSelecting();
  g_bNoPromptEnd = noPromptEnd;
  CMsgWindow* window = CurrentMsgWindow();
  if (window && g_pLogLine[0] != '\0') {
    window->m_nShown = 1;
    // As the page clear draws the window, with the page's text on it.
    DrawMessagePage(nullptr, 1);
  }
  if (g_nPending == PND_SLCT) {
    if (window) RedrawChoices(window);
  } else {
    g_EffectQueue[0].nCode = kEffectTypewriter;
    std::fill(std::begin(g_EffectQueue[0].p), std::end(g_EffectQueue[0].p), 0);
  }
  // Zero leaves one idle frame step before the next tick runs.
  g_bFrameDue = 0;
}
