#include "scenario/message/title_return.h"

#include "scenario/script/macro_call.h"
#include "scenario/message/msg_system.h"
#include "scenario/saved/read_marks.h"
#include "scenario/script/script_context.h"
#include "scenario/script/script_file.h"
#include "scenario/script/script_position.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/sound/play_by_kind.h"
#include "scenario/commands/window_title.h"
#include "sound/sound.h"
#include "sound/sound_levels.h"

void StopSoundsForTitle() {
  // Music a loaded game keeps, or that has no name to restart by, plays on;
  // stopped music is no longer looping music, which a save would record.
  if (!g_bBgmKeep && g_szBgmName[0] != '\0') {
    g_nBgmMode = 0;
    StopSound(kChannelBgm);
  }
  StopSound(kChannelEnv);
  StopSound(kChannelVoice);
  StopSound(kChannelSe);
}

void RestartAtTitleScript() {
  constexpr char kFile[] = "TITLE";
  constexpr char kLabel[] = "START";
  // The title script starts from its root, as a jump to another file does.
  EndAllMacroCalls();
  LoadScript(kFile, kLabel);
  SjisCopy(g_ScriptRoot.m_szFile, sizeof g_ScriptRoot.m_szFile, kFile);
  SjisCopy(g_szSection, sizeof g_szSection, kLabel);
  g_szSubLabel[0] = '\0';
  SaveReadFlags();
  VarListPopTo(&g_ScriptRoot.m_pStack, "top");
  ShowPlainTitle();
  g_pfnFrameProc = MsgSystemReset;
}
