// Stand-in until playing by kind arrives.
#include "scenario/sound_play.h"

int PlayNamedSound(const char*, char*, int, int) { return 1; }
void StopSound(int) {}
void StopAllEffects() {}
void OnSoundEnded(int) {}
