#include "scenario/commands/sound_commands.h"

#include <cstring>
#include <string>

#include "scenario/script/arg_values.h"
#include "scenario/script/args.h"
#include "scenario/commands/bad_index.h"
#include "scenario/commands/command_table.h"
#include "scenario/window/message_window.h"
#include "scenario/message/pending.h"
#include "scenario/saved/read_marks.h"
#include "scenario/script/script_context.h"
#include "scenario/saved/settings.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/sound/sound_fade.h"
#include "scenario/sound/play_by_kind.h"
#include "scenario/script/var_value.h"
#include "sound/sound.h"

namespace {

constexpr int kAllSlots = -1;
constexpr int kEffectSlots = kSoundChannels - kChannelSe;
constexpr size_t kExtLength = 4;  // ".ogg"

// A root variable, made as an empty text when missing.
CVarNode* RootVar(const char* name) {
  if (CVarNode* node = VarListFind(&g_ScriptRoot.m_pVars, name)) return node;
  return VarListAppend(name, &g_ScriptRoot.m_pVars, VT_STRING, "");
}

// Argument n as the writable name PlayNamedSound may cut.
struct NameArg {
  explicit NameArg(int n) { SjisCopy(text, sizeof text, ArgAsText(n).c_str()); }
  char text[kArgSize];
};

void PlayArg(const char* kind, int mode, int slot) {
  NameArg name(0);
  PlayNamedSound(kind, name.text, mode, slot);
}

bool IsEffectSlot(int slot) { return slot >= 0 && slot < kEffectSlots; }

// A fade when it is asked for and may run, else at once.
bool FadesOut(int onSetting) { return onSetting == 1 && g_bFadeOn == 1 && ArgAsInt(0) == 0 && !IsSkipping(); }

}  // namespace

void RegisterSoundCommands() {
  g_apfnCommand[CMD_CV] = CmdCv;
  g_apfnCommand[CMD_BGMON] = CmdBgmOn;
  g_apfnCommand[CMD_BGMOFF] = CmdBgmOff;
  g_apfnCommand[CMD_ENVON] = CmdEnvOn;
  g_apfnCommand[CMD_ENVOFF] = CmdEnvOff;
  g_apfnCommand[CMD_SEON] = CmdSeOn;
  g_apfnCommand[CMD_SEOFF] = CmdSeOff;
  g_apfnCommand[CMD_CVON] = CmdCvOn;
  g_apfnCommand[CMD_CVOFF] = CmdCvOff;
}

void CmdCv() {
  const std::string prefix = ArgAsText(0);
  if (CVarNode* node = VarListFind(&g_ScriptRoot.m_pVars, "cv"))
    SetVarValue(node, VT_STRING, prefix.c_str());
  else
    VarListAppend("cv", &g_ScriptRoot.m_pVars, VT_STRING, prefix.c_str());
}

// The music playing is the one asked for when its name without extension
// is the name given (names shorter than an extension have none left).
void CmdBgmOn() {
  if (g_anArgType[0] == VT_INT) {
    if (CVarNode* node = RootVar("bgm")) SetVarValue(node, VT_INT, g_apArg[0]);
    return;
  }
  if (g_anArgType[0] != VT_STRING) return;
  const size_t length = std::strlen(g_szBgmName);
  const std::string playing(g_szBgmName, length > kExtLength ? length - kExtLength : 0);
  if (SameNameNoCase(playing.c_str(), ArgText(0))) return;
  if (CVarNode* node = RootVar("bgm")) SetVarValue(node, VT_STRING, ArgText(0));
  PlayArg("bgm", ArgAsInt(1), 0);
}

void CmdBgmOff() {
  if (CVarNode* node = RootVar("bgm")) {
    const int32_t zero = 0;
    if (node->m_nType == VT_INT) SetVarValue(node, VT_INT, &zero);
    else SetVarValue(node, VT_STRING, "");
  }
  if (g_bBgmKeep || !g_szBgmName[0]) return;
  if (FadesOut(g_bMusicOn)) {
    StartFadeOut(kChannelBgm, ArgAsInt(1));
    return;
  }
  g_nBgmMode = 0;
  g_szBgmName[0] = '\0';
  StopSound(kChannelBgm);
}

void CmdEnvOn() { PlayArg("env", ArgAsInt(1), 0); }

void CmdEnvOff() {
  if (!g_szEnvName[0]) return;
  if (FadesOut(g_bSoundOn)) {
    StartFadeOut(kChannelEnv, ArgAsInt(1));
    return;
  }
  g_nEnvMode = 0;
  g_szEnvName[0] = '\0';
  StopSound(kChannelEnv);
}

// A slot outside the table is said; the effect still plays, on the nearest slot.
void CmdSeOn() {
  const int slot = ArgAsInt(2);
  if (!IsEffectSlot(slot)) ShowBadIndex("seon", IndexKind::kSoundSlot);
  PlayArg("se", ArgAsInt(1), slot);
}

void CmdSeOff() {
  const int slot = ArgAsInt(0);
  if (slot == kAllSlots) StopAllEffects();
  else if (IsEffectSlot(slot)) StopSound(kChannelSe + slot);
  else ShowBadIndex("seoff", IndexKind::kSoundSlot);
}

// A voice is heard at normal reading, and while skipping only where the
// scenario has not been read beyond this line (with skip read only on). A
// longer name is cut for the backlog.
void CmdCvOn() {
  MarkRead();
  NameArg name(0);
  SjisCopy(g_szVoiceName, sizeof g_szVoiceName, name.text);
  const bool reading = (g_nSkipState == 1 || g_nSkipState == 2) && g_nTextSpeed < 4;
  if (reading || (g_bSkipReadOnly && !IsLineRead(g_ScriptRoot.m_nLine + 1)))
    PlayNamedSound("cv", name.text, 0, 0);
}

void CmdCvOff() { StopSound(kChannelVoice); }
