// Stand-in until the fades arrive.
#include "scenario/sound_fade.h"

int g_abFading[kSoundChannels];
uint32_t g_adwFadeStart[kSoundChannels];
int g_anFadeTime[kSoundChannels];
int g_anFadeDelta[kSoundChannels];

void SoundFadeTick() {}
