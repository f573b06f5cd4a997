/*
 * Pushes each settings change into the engine's globals and, when sound is enabled, into the
 * channels. The music level and the music switch also reach the movie player when one is passed.
 * The per-speaker functions walk the character rows, then the group rows, matching a settings row
 * number against each speaker's slider or switch item.
 */
#include "screens/live_settings.h"

#include "scenario/script/script_context.h"
#include "scenario/saved/settings.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/sound/play_by_kind.h"
#include "scenario/script/var_list.h"
#include "scenario/script/var_value.h"
#include "scenario/sound/voice_codes.h"
#include "screens/mode_voice.h"
#include "sound/direct_show.h"
#include "sound/sound.h"
#include "sound/sound_levels.h"

namespace {

void SetLevel(int channel, int level) {
  // Without sound only the global keeps the value.
  if (g_bSoundEnabled) g_Sound.SetLevel(channel, level);
}

// Character rows are speakers 0 to 19, group rows follow from the group base.
template <typename Visit>
void ForEachSpeaker(Visit visit) {
  for (int row = 0; row < kVoiceCharRows; ++row) visit(g_VoiceCharTable[row], row);
  // Group speakers are numbered from kVoiceGroupBase, after the character speakers.
  for (int row = 0; row < kVoiceGroupRows; ++row) visit(g_VoiceGroupTable[row], kVoiceGroupBase + row);
}

// A looping sound of the kind, started again from its name.
void PlayLooping(const char* kind, const char* name) {
  char text[kSoundNameSize * 2];
  SjisCopy(text, sizeof text, name);
  PlayNamedSound(kind, text, 0, 0);
}

}  // namespace

void ApplyMusicLevel(int level, CDirectShow* movie) {
  g_nBgmLevel = level;
  SetLevel(kChannelBgm, level);
  if (movie) movie->SetVolume(level);
}

void ApplyVoiceLevel(int level) {
  g_nVoiceLevel = level;
  SetLevel(kChannelVoice, level);
}

// Only the ambience and effect slot 0 take the level; the other effect
// channels keep theirs until their next sound.
void ApplyEffectLevel(int level) {
  g_nSeLevel = level;
  SetLevel(kChannelEnv, level);
  SetLevel(kChannelSe, level);
}

void ApplyMusicSwitch(int on, CDirectShow* movie) {
  g_bMusicOn = on;
  CVarNode* bgm = FindRootVar("bgm");
  if (!on) {
    // A string "bgm" gets the current music name and an integer one gets g_bBgmKeep. The channel
    // is stopped only when a music name is known.
    if (bgm && bgm->m_nType == VT_STRING) SetVarValue(bgm, VT_STRING, g_szBgmName);
    if (bgm && bgm->m_nType == VT_INT) SetVarValue(bgm, VT_INT, &g_bBgmKeep);
    if (g_szBgmName[0]) g_Sound.Stop(kChannelBgm);
  } else if (bgm && bgm->m_nType == VT_STRING && bgm->m_pValue && static_cast<const char*>(bgm->m_pValue)[0] &&
             g_nBgmMode == 2) {
    PlayLooping("bgm", static_cast<const char*>(bgm->m_pValue));
  }
  // The player reads the switch: its own level again, or silence.
  if (movie) movie->SetVolume(movie->GetVolume());
}

void ApplyVoiceSwitch(int on) {
  g_bVoiceOn = on;
  // Switching voices on starts nothing; the next voice plays normally.
  if (!on) StopVoiceChannel();
}

void ApplyEffectsSwitch(int on) {
  g_bSoundOn = on;
  if (!on) {
    StopSound(kChannelEnv);
    StopDialogVoice();
    return;
  }
  // The ambience starts again only when it has a name and is in mode 2.
  if (g_szEnvName[0] && g_nEnvMode == 2) PlayLooping("env", g_szEnvName);
}

void SetVoiceVolume(int item, int level) {
  ForEachSpeaker([&](const VoiceCodeRow& row, int speaker) {
    // Every matching speaker is set, since several may share one row.
    if (row.nSliderItem == item) g_anSpeakerLevel[speaker] = level;
  });
}

void SetSpeakerVoice(int item, int on) {
  ForEachSpeaker([&](const VoiceCodeRow& row, int speaker) {
    if (row.nToggleItem == item) g_abSpeakerVoice[speaker] = on;
  });
}

int FirstSpeakerOf(int item) {
  int first = -1;
  ForEachSpeaker([&](const VoiceCodeRow& row, int speaker) {
    // Walk order puts character speakers before group speakers, so a character wins over a group
    // on the same row.
    if (first < 0 && (row.nSliderItem == item || row.nToggleItem == item)) first = speaker;
  });
  return first;
}
