/*
 * Puts the script into the effect wait; without a core state, the save and load switches stay
 * untouched.
 */
#include "scenario/commands/effect_wait.h"

#include "scenario/core_state.h"
#include "scenario/message/pending.h"
#include "scenario/message/text_mode.h"

void WaitForEffect() {
  g_nPending = PND_EFFECT;
  CCoreState* core = CoreState();
  if (g_nTextMode == 0 && core) core->m_bSaveEnabled = core->m_bLoadEnabled = 0;
}
