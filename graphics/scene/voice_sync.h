// The mouth timing of the voice playing now: the voice's start time and its
// ".cog" companion, set by the sound layer when a voice starts. The drawing of
// voice-synchronised layers asks whether the mouth rests at a moment.
#pragma once
#include <cstddef>
#include <cstdint>

struct VoiceSync {
  uint32_t dwStart = 0;            // time the voice started
  const uint8_t* pData = nullptr;  // the whole companion file, or none
  size_t nSize = 0;
};

extern VoiceSync g_VoiceSync;

// Whether the mouth rests `elapsed` ms into the voice. From byte 20 the data
// holds up to 16 (start, end) pairs ended by (-1, -1): it rests strictly
// inside a pair and after the end of the last one, and speaks before the
// first, between pairs and when no end pair is found. Only the bytes the data
// has are read.
bool VoiceSyncRests(const VoiceSync& sync, uint32_t elapsed);
