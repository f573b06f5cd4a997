/*
 * Runs the core's save and load modes, then puts the cursor back on the first choice if a choice
 * is being awaited.
 */
#include "scenario/message/save_menu.h"

#include "scenario/message/choice.h"
#include "scenario/core_calls.h"
#include "scenario/message/pending.h"

int MsgOpenSaveMenu() {
  const int ran = CoreRunSaveMode();
  if (ran) MoveCursorToChoiceIfSelecting();
  return ran;
}

int MsgOpenLoadMenu() {
  const int loaded = CoreRunLoadMode();
  // The cursor moves back even when nothing was loaded.
  MoveCursorToChoiceIfSelecting();
  return loaded == 1 ? 1 : 0;
}
