/*
 * Fifteen fixed choice records, reached through a constant pointer table, with the number shown
 * and the highlighted one. The cursor helpers put the mouse on the current window's first choice.
 */
#include "scenario/message/choice.h"

#include "graphics/screen/screen_coords.h"
#include "scenario/window/message_window.h"
#include "scenario/message/pending.h"

namespace {

CChoice s_Choices[kChoiceMax];

}  // namespace

CChoice* const g_apChoice[kChoiceMax] = {
    &s_Choices[0], &s_Choices[1], &s_Choices[2],  &s_Choices[3],  &s_Choices[4],
    &s_Choices[5], &s_Choices[6], &s_Choices[7],  &s_Choices[8],  &s_Choices[9],
    &s_Choices[10], &s_Choices[11], &s_Choices[12], &s_Choices[13], &s_Choices[14],
};
int g_nChoiceCount = 0;
int g_nChoiceHover = -1;

void MoveCursorToFirstChoice() {
  const CMsgWindow* window = CurrentMsgWindow();
  if (!window) return;
  const CChoice& first = *g_apChoice[0];
  // The window's position plus the choice's: a window at (100, 400) with a choice at (20, 10) that
  // is 30 high puts the cursor at (124, 435).
  SetCursorGamePosXY(window->m_nX + first.x + 4, window->m_nY + first.y + first.h - 5);
}

void MoveCursorToChoiceIfSelecting() {
  if (g_nPending == PND_SLCT) MoveCursorToFirstChoice();
}
