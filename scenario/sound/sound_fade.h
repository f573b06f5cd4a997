// The linear fade-outs of music and ambience the script starts, and the
// ducking of both while a voice plays; worked once per 30 Hz tick.
#pragma once
#include <cstdint>

#include "sound/sound.h"

extern int g_abFading[kSoundChannels];
extern uint32_t g_adwFadeStart[kSoundChannels];
extern int g_anFadeTime[kSoundChannels];
extern int g_anFadeDelta[kSoundChannels];

// Starts the fade-out of a channel to silence over `time` ms (0 or less:
// 1200 ms) from the kind's level; the script waits for its end (PND_FADE).
void StartFadeOut(int channel, int time);

void SoundFadeTick();
// Whether a fade-out is under way: it moves only with the ticks.
bool AnyFadeRunning();
