// The player's settings: the live globals every subsystem reads, and the
// record of their factory values that the settings screen works on.
#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/screen/screen_mode.h"  // g_nScreenMode, the first of the settings
#include "sound/sound_levels.h"    // the levels

constexpr size_t kFontFaceSize = 32;

extern char g_szFontFace[kFontFaceSize];
extern int g_bMusicOn;
extern int g_bVoiceOn;
extern int g_bSoundOn;      // effects and ambience
extern int g_bEffectsOff;
extern int g_bSkipReadOnly;
extern int g_nTextSpeed;
extern int g_nAutoMsPerChar;
extern int g_nAutoBaseSec;
extern int g_nAutoMinSec;
extern int g_bSmoothCursor;
extern int g_bFadeOn;
extern int g_bVoiceDucking;
extern int g_bStopVoiceOnClick;
extern int g_nVoiceKinds;
// In system.dat but not in the record.
extern int g_bAntiAlias;
extern int g_nFontSize;
extern int g_bAutoMode;
extern int g_bAutoNoWait;
extern int g_nWindowOpacity;
// The text advance, derived from the font rather than set by the player.
extern int g_nFontWidth;

// The ranges of the settings that are no switches: text speeds 0 to 3 on the
// settings screen and 4 for no waits at all, the auto times the screen's knob
// sets, and bounds that keep a damaged file's font and wait usable.
constexpr int kTextSpeedMax = 4;
constexpr int kAutoMsPerCharMax = 200;
constexpr int kAutoBaseSecMax = 4;
constexpr int kAutoMinSecMax = 3600;
constexpr int kFontSizeMax = 600;

struct ConfigRecord {
  char szFontFace[kFontFaceSize];
  int32_t nScreenMode;
  int32_t bMusicOn;
  int32_t bVoiceOn;
  int32_t bSoundOn;
  int32_t bEffectsOff;
  int32_t bSkipReadOnly;
  int32_t nBgmLevel;
  int32_t nVoiceLevel;
  int32_t nSeLevel;
  int32_t anSpeakerLevel[kSpeakerCount];
  int32_t abSpeakerVoice[kSpeakerCount];
  int32_t nTextSpeed;
  int32_t nAutoMsPerChar;
  int32_t nAutoBaseSec;
  int32_t nAutoMinSec;
  int32_t nReserved;  // the settings screen keeps its auto deadline here; never applied
  int32_t bSmoothCursor;
  int32_t bFadeOn;
  int32_t bVoiceDucking;
  int32_t bStopVoiceOnClick;
  int32_t nVoiceKinds;
};
static_assert(sizeof(ConfigRecord) == 1132, "ConfigRecord layout");

// The factory values, written by the settings screen's constructor (the
// core holds one from its start); a reset copies them back.
extern ConfigRecord g_DefaultConfig;

// The live settings from a record (what it holds; the rest is left alone).
void ApplyConfig(const ConfigRecord& config);
