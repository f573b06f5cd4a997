// Writes a movie file with FFmpeg's encoders from pictures and sound that
// the caller draws: MPEG-1 video with MP2 sound in an MPEG program stream
// (the game's "mpg" movies), MJPEG with PCM in an AVI, or either stream
// alone. The tests make their fixtures with it, tools/moviepack the demo's.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace moview {

struct MovieRecipe {
  std::string container = "mpeg";     // an FFmpeg muxer: "mpeg", "avi", ...
  std::string videoCodec = "mpeg1video";  // empty: no video stream
  std::string audioCodec = "mp2";     // empty: no sound stream
  int width = 64;
  int height = 48;
  int fps = 25;        // MPEG-1 knows 24, 25, 30, 50 and 60
  int frames = 10;
  int quality = 2;     // the fixed quantiser, 1 finest; 0 leaves the rate to `videoBitRate`
  int videoBitRate = 0;
  int sampleRate = 44100;
  int channels = 2;
  int audioBitRate = 192000;  // for coded sound
  double seconds = 0;  // of sound; 0: as long as the frames
  // Fills frame `index`: B, G, R, x bytes, `pitch` bytes a row.
  std::function<void(int index, uint8_t* bgr0, int pitch)> drawFrame;
  // Fills `count` interleaved frames of sound from sample frame `first` on.
  std::function<void(int64_t first, int16_t* samples, int count)> makeSound;
};

// False with the reason in `error` when the file could not be written.
bool WriteMovie(const std::string& path, const MovieRecipe& recipe, std::string* error);

// Helpers for the common pictures and sounds.
void FillGrey(uint8_t* bgr0, int pitch, int width, int height, uint8_t level);
// A sine of `hz` at `amplitude` (of 32767) on every channel.
void FillTone(int64_t first, int16_t* samples, int count, int channels, int rate, double hz,
              double amplitude);

}  // namespace moview
