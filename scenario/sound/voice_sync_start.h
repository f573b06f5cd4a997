// The mouth of a voice: the voice's ".cog" companion read whole when the
// voice starts, the mouth layers of the speaking sprites switched on with it
// and off again when the voice stops. The drawing reads g_VoiceSync.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CArc;

// Replaces *block with the member of `archive` (when one is given) or with
// the file at `path`: 1 read, 0 missing or unreadable (the block is then
// empty).
int LoadWholeFile(std::vector<uint8_t>* block, const std::string& path, const char* member, CArc* archive);

// The companion of the voice starting now, as LoadWholeFile reads it; 1 when
// it was read. g_VoiceSync shows it (or nothing).
int LoadVoiceSync(const std::string& path, const char* member, CArc* archive);

// The voice starts now. A "mwd" voice also starts the mouth layers of the
// kind-2 sprites whose names begin with "T1" and a letter. 1.
int MarkVoiceStart(const char* name);
// The mouth layers of every kind-2 sprite rest again.
void ResetVoiceSyncFrames();
