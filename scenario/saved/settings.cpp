/*
 * Holds the live settings globals and copies a ConfigRecord into them. A table pairs each live int
 * with its record field, so ApplyConfig walks the table and then copies the font face and the
 * per-speaker arrays as bytes. Globals outside the record, such as g_bAntiAlias and g_nFontSize,
 * are never touched here.
 */
#include "scenario/saved/settings.h"

#include <cstring>

char g_szFontFace[kFontFaceSize];
int g_bMusicOn;
int g_bVoiceOn;
int g_bSoundOn;
int g_bEffectsOff;
int g_bSkipReadOnly;
int g_nTextSpeed;
int g_nAutoMsPerChar;
int g_nAutoBaseSec;
int g_nAutoMinSec;
int g_bSmoothCursor;
int g_bFadeOn;
int g_bVoiceDucking;
int g_bStopVoiceOnClick;
int g_nVoiceKinds;
int g_bAntiAlias;
int g_nFontSize;
int g_bAutoMode;
int g_bAutoNoWait;
int g_nWindowOpacity;
int g_nFontWidth;

// Filled by the settings screen when the core is made.
ConfigRecord g_DefaultConfig{};

namespace {

// One live setting and the record field it is read from, held as a pointer to member.
struct SettingField {
  int* live;
  int32_t ConfigRecord::*field;
};

const SettingField kFields[] = {
    {&g_nScreenMode, &ConfigRecord::nScreenMode},
    {&g_bMusicOn, &ConfigRecord::bMusicOn},
    {&g_bVoiceOn, &ConfigRecord::bVoiceOn},
    {&g_bSoundOn, &ConfigRecord::bSoundOn},
    {&g_bEffectsOff, &ConfigRecord::bEffectsOff},
    {&g_bSkipReadOnly, &ConfigRecord::bSkipReadOnly},
    {&g_nBgmLevel, &ConfigRecord::nBgmLevel},
    {&g_nVoiceLevel, &ConfigRecord::nVoiceLevel},
    {&g_nSeLevel, &ConfigRecord::nSeLevel},
    {&g_nTextSpeed, &ConfigRecord::nTextSpeed},
    {&g_nAutoMsPerChar, &ConfigRecord::nAutoMsPerChar},
    {&g_nAutoBaseSec, &ConfigRecord::nAutoBaseSec},
    {&g_nAutoMinSec, &ConfigRecord::nAutoMinSec},
    {&g_bSmoothCursor, &ConfigRecord::bSmoothCursor},
    {&g_bFadeOn, &ConfigRecord::bFadeOn},
    {&g_bVoiceDucking, &ConfigRecord::bVoiceDucking},
    {&g_bStopVoiceOnClick, &ConfigRecord::bStopVoiceOnClick},
    {&g_nVoiceKinds, &ConfigRecord::nVoiceKinds},
};

}  // namespace

void ApplyConfig(const ConfigRecord& c) {
  std::memcpy(g_szFontFace, c.szFontFace, kFontFaceSize);
  // The face is copied whole and then its last byte is forced to NUL, so a record whose face fills
  // all 32 bytes still yields a terminated string.
  g_szFontFace[kFontFaceSize - 1] = '\0';
  for (const SettingField& f : kFields) *f.live = c.*f.field;
  std::memcpy(g_anSpeakerLevel, c.anSpeakerLevel, sizeof g_anSpeakerLevel);
  std::memcpy(g_abSpeakerVoice, c.abSpeakerVoice, sizeof g_abSpeakerVoice);
}
