#include "tests/support/movie_fixtures.h"

#include <gtest/gtest.h>

#include "tools/moviewrite/movie_writer.h"

bool WriteMovieFixture(const std::string& path, const MovieFixture& movie) {
  moview::MovieSpec spec;
  const bool avi = movie.kind == MovieKind::Avi;
  spec.container = avi ? "avi" : "mpeg";
  spec.videoCodec = movie.kind == MovieKind::MpegSound ? "" : avi ? "mjpeg" : "mpeg1video";
  spec.audioCodec = movie.kind == MovieKind::MpegSilent ? "" : avi ? "pcm_s16le" : "mp2";
  spec.width = movie.width;
  spec.height = movie.height;
  spec.fps = movie.fps;
  spec.frames = movie.frames;
  const int w = movie.width, h = movie.height;
  spec.drawFrame = [w, h](int index, uint8_t* bgr0, int pitch) { moview::FillGrey(bgr0, pitch, w, h, GreyOf(index)); };
  const double amplitude = movie.toneAmplitude;
  spec.makeSound = [amplitude](int64_t first, int16_t* samples, int count) {
    moview::FillTone(first, samples, count, 2, 44100, kToneHz, amplitude);
  };
  std::string error;
  const bool ok = moview::WriteMovie(path, spec, &error);
  EXPECT_TRUE(ok) << "cannot write " << path << ": " << error;
  return ok;
}
