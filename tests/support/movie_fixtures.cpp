/*
 * Turns a MovieFixture into a movie writer recipe and writes it: container and codecs follow from
 * the kind, frames are flat grey and sound is a 44.1 kHz stereo tone.
 */
#include "tests/support/movie_fixtures.h"

#include <gtest/gtest.h>

#include "tools/moviewrite/movie_writer.h"

bool WriteMovieFixture(const std::string& path, const MovieFixture& movie) {
  moview::MovieRecipe recipe;
  const bool avi = movie.kind == MovieKind::Avi;
  recipe.container = avi ? "avi" : "mpeg";
  // An empty codec leaves out that stream: MpegSound has no video, MpegSilent no sound, and Avi
  // always has both.
  recipe.videoCodec = movie.kind == MovieKind::MpegSound ? "" : avi ? "mjpeg" : "mpeg1video";
  recipe.audioCodec = movie.kind == MovieKind::MpegSilent ? "" : avi ? "pcm_s16le" : "mp2";
  recipe.width = movie.width;
  recipe.height = movie.height;
  recipe.fps = movie.fps;
  recipe.frames = movie.frames;
  const int w = movie.width, h = movie.height;
  // Width and height are captured by value, so the callback does not refer to `movie`.
  recipe.drawFrame = [w, h](int index, uint8_t* bgr0, int pitch) { moview::FillGrey(bgr0, pitch, w, h, GreyOf(index)); };
  const double amplitude = movie.toneAmplitude;
  recipe.makeSound = [amplitude](int64_t first, int16_t* samples, int count) {
    moview::FillTone(first, samples, count, 2, 44100, kToneHz, amplitude);
  };
  std::string error;
  const bool ok = moview::WriteMovie(path, recipe, &error);
  EXPECT_TRUE(ok) << "cannot write " << path << ": " << error;
  return ok;
}
