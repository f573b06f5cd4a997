#include "sound/sound.h"

CSound g_Sound;
int g_bSoundEnabled = 0;

int CSound::Init(HWND) { return 0; }

void CSound::Release() {}

int CSound::Stop(int) { return 0; }

int PlayNamedSound(const char*, char*, int, int) { return 1; }

void StopSound(int) {}

void StopAllEffects() {}

void OnSoundEnded(int) {}

void SoundFadeTick() {}
