// The movies of the tests, written at test time by FFmpeg's encoders: frame
// i is a flat grey of level GreyOf(i), and the sound, when there is some, is
// a 440 Hz tone. MPEG-1 with MP2 in a program stream (as the game's "mpg"
// files) or MJPEG with PCM in an AVI, each stream optional.
#pragma once
#include <cstdint>
#include <string>

enum class MovieKind {
  Mpeg,       // MPEG-1 video and MP2 sound in an MPEG program stream
  Avi,        // MJPEG video and 16-bit PCM in an AVI
  MpegSilent, // the video alone
  MpegSound,  // the sound alone
};

struct MovieFixture {
  MovieKind kind = MovieKind::Mpeg;
  int width = 64;
  int height = 48;
  int fps = 25;
  int frames = 12;
  double toneAmplitude = 8000;  // of 32767
};

constexpr double kToneHz = 440;

// Distinct enough to survive lossy coding; wraps after 28 frames.
inline uint8_t GreyOf(int index) { return static_cast<uint8_t>(16 + 8 * (index % 28)); }
// The frame index a decoded grey level stands for.
inline int GreyIndex(int level) { return (level - 16 + 4) / 8; }

// Writes the movie at `path`; fails the test (and returns false) when it cannot.
bool WriteMovieFixture(const std::string& path, const MovieFixture& movie = {});
