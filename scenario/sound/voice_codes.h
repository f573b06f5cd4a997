// The speakers of voices: a voice file's name begins with its speaker's
// two-letter code. Group voices are speakers 20 to 38, single characters 0 to
// 17 (the last two character rows repeat earlier codes and never match); a
// name of neither table is speaker 127. The items are the settings screen's
// slider and switch of the speaker.
#pragma once
#include <cstdint>

struct VoiceCodeRow {
  const char* pszCode;
  int nSliderItem;
  int nToggleItem;
};

constexpr int kVoiceGroupRows = 19;
constexpr int kVoiceCharRows = 20;
constexpr int kVoiceGroupBase = 20;  // speaker of group row 0
constexpr int kVoiceNoSpeaker = 127;
constexpr int kVoiceNoRow = 0xFFFF;

extern const VoiceCodeRow g_VoiceGroupTable[kVoiceGroupRows];
extern const VoiceCodeRow g_VoiceCharTable[kVoiceCharRows];

// 1 and the first row whose code begins the name (without regard to case),
// else 0 and kVoiceNoRow.
int FindVoiceGroup(const char* name, int* row);
int FindVoiceChar(const char* name, int* row);
