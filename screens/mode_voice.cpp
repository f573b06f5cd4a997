/*
 * Gives screens named clips played as effects, queries and stops for the effect and voice
 * channels, and the effect slot's play generation for telling one play from the next.
 */
#include "screens/mode_voice.h"

#include "scenario/script/sjis_chars.h"
#include "scenario/sound/play_by_kind.h"
#include "sound/sound.h"

int PlayScreenVoice(const char* name) {
  char text[64];  // the player may cut it in place
  SjisCopy(text, sizeof text, name);
  return PlayNamedSound("se", text, 0, 0);
}

int IsSeSlotPlaying() { return g_Sound.IsBusy(kChannelSe) ? 1 : 0; }

void StopDialogVoice() { StopSound(kChannelSe); }

void StopVoiceChannel() { StopSound(kChannelVoice); }

uint32_t SeSlotGeneration() { return g_Sound.m_aChannel[kChannelSe].m_nPlayGen.load(); }
