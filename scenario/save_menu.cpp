/*
 * Runs the core's save and load modes, then returns the cursor to an awaited choice.
 */
#include "scenario/save_menu.h"

#include "scenario/choice.h"
#include "scenario/core_calls.h"
#include "scenario/pending.h"

int MsgOpenSaveMenu() {
  const int ran = CoreRunSaveMode();
  if (ran) MoveCursorToChoiceIfSelecting();
  return ran;
}

int MsgOpenLoadMenu() {
  const int loaded = CoreRunLoadMode();
  MoveCursorToChoiceIfSelecting();
  // Any load result other than 1 reports no load.
  return loaded == 1 ? 1 : 0;
}
