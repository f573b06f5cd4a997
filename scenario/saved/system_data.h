// system.dat: the player's settings, read once at start-up and written at
// shutdown and when the settings screen is left with a change.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kSystemDataSize = 1292;  // 323 words

// Writes the file from the live settings. When the file could not be read at
// start-up it is written only if the settings changed since (it is then kept
// aside first, see KeepUnreadableFile).
void SaveSystemData();
// The file's bytes for the live settings: what SaveSystemData would write.
std::vector<uint8_t> SystemDataImage();
// Reads the file into the live settings, or creates it from the factory
// values; a file that cannot be read leaves the factory values.
void LoadSystemData();
