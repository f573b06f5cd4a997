/*
 * Hands the sound layer its scenario callbacks, the voice-sync reset and the clearing of a fade,
 * and records the archive that voices reopen.
 */
#include "scenario/sound/sound_calls_fill.h"

#include "scenario/sound/sound_fade.h"
#include "scenario/sound/play_by_kind.h"
#include "scenario/sound/voice_sync_start.h"
#include "sound/sound_calls.h"

void FillSoundCalls(CArc* voiceArchive) {
  g_SoundCalls.ResetVoiceSyncFrames = ResetVoiceSyncFrames;
  // A channel that plays anew is no longer fading.
  g_SoundCalls.ClearFade = [](int channel) {
    if (channel >= 0 && channel < kSoundChannels) g_abFading[channel] = 0;
  };
  g_pCvArcHome = voiceArchive;
}
