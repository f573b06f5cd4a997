// The player's levels of the three kinds and of each speaker (0 loudest to
// 100 silent), and the state of the sounds playing by kind: what the channels
// loop, what restarts them, and who speaks. Settings and saved games fill
// these; the channels read them.
#pragma once
#include <atomic>
#include <cstddef>

constexpr int kSpeakerCount = 128;
constexpr size_t kSoundNameSize = 16;

extern int g_nBgmLevel;
extern int g_nVoiceLevel;
extern int g_nSeLevel;  // ambience and effects
extern int g_anSpeakerLevel[kSpeakerCount];
extern int g_abSpeakerVoice[kSpeakerCount];

// The modes are read by the channel threads at every refill: whatever the
// main thread writes last decides whether a sound rewinds at its end.
extern std::atomic<int> g_nBgmMode;  // 0 none, 1 once, 2 loop
extern int g_bBgmKeep;  // the commands that stop music by themselves leave it alone
extern char g_szBgmName[kSoundNameSize];
extern std::atomic<int> g_nEnvMode;
extern char g_szEnvName[kSoundNameSize];
extern std::atomic<int> g_nSeMode;  // 0 none, 1 once, 2 loop (slot 0 only), 3 exclusive
extern char g_szSeName[kSoundNameSize];
extern int g_nSpeaker;  // 0 to 127, of the voice being started
