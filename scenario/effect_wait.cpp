/*
 * Marks an effect as pending; when g_nTextMode is 0 and a core exists, it also turns saving and
 * loading off.
 */
#include "scenario/effect_wait.h"

#include "scenario/core_state.h"
#include "scenario/pending.h"
#include "scenario/text_mode.h"

void WaitForEffect() {
  g_nPending = PND_EFFECT;
  CCoreState* core = CoreState();
  if (g_nTextMode == 0 && core) core->m_bSaveEnabled = core->m_bLoadEnabled = 0;
}
