// Stand-in until the channels arrive: sound stays off for the run.
#include "sound/sound.h"

CSound g_Sound;
int g_bSoundEnabled = 0;

struct CSound::Threads {};

CSound::CSound() = default;
CSound::~CSound() = default;
int CSound::Init(HWND) { return 0; }
void CSound::Release() {}
int CSound::Play(int, const char*) { return 0; }
int CSound::Stop(int) { return 0; }
int32_t CSound::SetLevel(int, int) { return 0; }
bool CSound::IsBusy(int channel) { return g_Sound.m_aChannel[channel].m_szName[0] != '\0'; }
