// Encodes interleaved 16-bit PCM as an Ogg Vorbis file (libvorbisenc, VBR;
// the stream's serial number given, so that files can be chained), and
// decodes such a file whole with plain ov_read, the reference the engine's
// reader is held to.
#pragma once
#include <cstdint>
#include <vector>

std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& interleaved, int channels, int rate, int serial = 1);

struct OggPcm {
  int channels = 0;
  int rate = 0;
  std::vector<uint8_t> bytes;  // 16-bit little-endian, as ov_read gives them
};
// False when the bytes are not an Ogg Vorbis stream.
bool DecodeOgg(const std::vector<uint8_t>& file, OggPcm* out);
