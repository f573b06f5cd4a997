// The records of the two stream sources a channel holds. Their readers are
// in pcm_source.h.
#pragma once
#include <cstdint>

// An Ogg Vorbis stream from a loose file or an archive member.
struct PcmSource {
  // Filled in by the Ogg reader.
};

// A RIFF WAVE file.
struct WaveSource {
  // Filled in by the WAVE reader.
};
