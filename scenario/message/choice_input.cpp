// The player's side of a choice: the highlight follows the cursor or the
// up and down keys, and a click in the highlighted box picks it.
#include <algorithm>
#include <cstring>

#include "graphics/effects/effect_queue.h"
#include "graphics/screen/screen_coords.h"
#include "scenario/backlog/backlog.h"
#include "scenario/message/choice.h"
#include "scenario/core_state.h"
#include "scenario/message/game_cursor.h"
#include "scenario/window/message_draw.h"
#include "scenario/message/message_input_parts.h"
#include "scenario/window/message_show.h"
#include "scenario/window/message_window.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/message/text_mode.h"
#include "scenario/script/var_value.h"

namespace {

// The effect code queued after a pick, for the page clear of the current window.
constexpr int32_t kEffectPageClearShown = 2;
constexpr int kTextModeAccumulate = 2;

// Negative counts become 0 and counts above kChoiceMax are capped, so the loops here never index
// past the records.
int ChoiceCount() { return std::clamp(g_nChoiceCount, 0, kChoiceMax); }

// Any index outside the list, including the -1 of no highlight, is never hit. Choice positions are
// relative to the window, so its origin is added before the inclusive test.
bool CursorInChoice(const CMsgWindow* window, int index) {
  if (index < 0 || index >= ChoiceCount()) return false;
  const CChoice& c = *g_apChoice[index];
  int x = 0, y = 0;
  GetGameCursorPos(&x, &y);
  return InsideInclusive(x, y, window->m_nX + c.x, window->m_nY + c.y, c.w, c.h);
}

// When boxes overlap, the lowest index wins. The result is -1 when the cursor lies in no box.
int ChoiceUnderCursor(const CMsgWindow* window) {
  for (int i = 0; i < ChoiceCount(); ++i)
    if (CursorInChoice(window, i)) return i;
  return -1;
}

// The text goes through the shared log line, which is left two bytes short so the \f marker fits
// in text mode 2. The line is emptied after the backlog takes it.
void LogChoice(const CChoice& choice) {
  SjisCopy(g_pLogLine, kLogLineSize - 2, choice.szText);
  if (g_nTextMode == kTextModeAccumulate) std::strcat(g_pLogLine, "\\f");
  AddBacklogEntry(g_pLogLine);
  g_pLogLine[0] = '\0';
}

}  // namespace

// A pick needs the cursor inside the highlighted box, so a highlight moved by key while the mouse
// rests elsewhere picks nothing.
void MsgSelectChoice(CMsgWindow* window) {
  const int index = g_nChoiceHover;
  if (!window || !CursorInChoice(window, index)) return;
  LogChoice(*g_apChoice[index]);
  g_nPending = 0;
  g_bNoPromptEnd = 0;
  // The picked index becomes the script's integer result. A count of 0 then closes the list.
  SetResultInt(index);
  g_nChoiceCount = 0;
  g_nChoiceHover = 0;
  ResetTextPosition(window);
  RedrawMessageWindow(window);
  SetEffect(kEffectPageClearShown, g_nCurMsgWnd);
  g_szSpeaker[0] = '\0';
  // Any active skip state returns to 1, except 4, which Ctrl sets and which carries on.
  if (g_nSkipState != 0) {
    MsgStopVoiceOnClick();
    if (g_nSkipState != 4) g_nSkipState = 1;
  }
}

// With no valid highlight, the first choice is the target whatever the step. Otherwise a step past
// either end does nothing, so there is no wrap. For example, with 3 choices, hover 2 and step +1,
// the target is 3 and the method returns.
void MsgMoveChoice(CMsgWindow* window, int step) {
  const int count = ChoiceCount();
  if (count == 0) return;
  const int old = g_nChoiceHover;
  int target = 0;
  if (old >= 0 && old < count) {
    target = old + step;
    if (target < 0 || target >= count) return;
  }
  // With no highlight the last choice is redrawn as the old one.
  HighlightChoice(window, old >= 0 && old < count ? old : count - 1, target, nullptr);
  const CChoice& c = *g_apChoice[target];
  // The mouse is put 4 pixels in from the box's left and 5 up from its bottom, so the next hover
  // pass finds the same choice and a click picks it.
  SetCursorGamePosXY(window->m_nX + c.x + 4, window->m_nY + c.y + c.h - 5);
}

// Only a change of choice redraws. Leaving every box makes the highlight -1 through
// HighlightChoice.
void MsgHoverChoice(CMsgWindow* window) {
  const int index = ChoiceUnderCursor(window);
  if (index != g_nChoiceHover) HighlightChoice(window, g_nChoiceHover, index, nullptr);
}
