/*
 * Defines the player's sound levels, the per-speaker settings and the music, ambience and effect
 * modes and names, all zero at start.
 */
#include "sound/sound_levels.h"

int g_nBgmLevel;
int g_nVoiceLevel;
int g_nSeLevel;
int g_anSpeakerLevel[kSpeakerCount];
int g_abSpeakerVoice[kSpeakerCount];

std::atomic<int> g_nBgmMode;
int g_bBgmKeep;
char g_szBgmName[kSoundNameSize];
std::atomic<int> g_nEnvMode;
char g_szEnvName[kSoundNameSize];
std::atomic<int> g_nSeMode;
char g_szSeName[kSoundNameSize];
int g_nSpeaker;
