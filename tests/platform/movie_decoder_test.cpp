// The media service on movies the tests write: frames by their time with
// late ones passed over, the end, sound at 44,100 Hz stereo that holds the
// tone it was made from, seeking, movies with one stream only, pictures
// scaled, and files that are no movie at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/movie/movie_decoder.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/movie_fixtures.h"
#include "tests/support/tone_measure.h"

namespace {

using plat::MovieDecoder;

std::vector<int16_t> ReadAllSound(MovieDecoder& d) {
  std::vector<int16_t> all;
  std::vector<int16_t> chunk(2 * 1000);
  for (size_t n; (n = d.ReadSound(chunk.data(), 1000)) > 0;) all.insert(all.end(), chunk.begin(), chunk.begin() + 2 * n);
  return all;
}

class MovieDecoderTest : public HeadlessTest {
 protected:
  std::string Make(const MovieFixture& m, const std::string& name = "movie/test.mpg") {
    const std::string path = PathOf(name);
    WriteFile(name, "");
    WriteMovieFixture(path, m);
    return path;
  }
  // The grey level of the ready frame's middle pixel.
  int ShownGrey(MovieDecoder& d, int w, int h) {
    std::vector<uint8_t> pixels(size_t(w) * h * 4, 0xEE);
    if (!d.Convert(pixels.data(), w * 4, w, h)) return -1;
    const size_t mid = (size_t(h / 2) * w + w / 2) * 4;
    return pixels[mid + 1];
  }
};

class MovieKinds : public MovieDecoderTest, public ::testing::WithParamInterface<MovieKind> {};

TEST_P(MovieKinds, FramesComeByTheirTimeAndLateOnesArePassedOver) {
  MovieFixture m;
  m.kind = GetParam();
  MovieDecoder d;
  ASSERT_TRUE(d.Open(Make(m)));
  const plat::MovieInfo& info = d.Info();
  EXPECT_TRUE(info.hasVideo);
  EXPECT_TRUE(info.hasAudio);
  EXPECT_EQ(info.width, 64);
  EXPECT_EQ(info.height, 48);
  EXPECT_EQ(info.frameTime, 400000);  // 25 a second, in 100 ns
  EXPECT_NEAR(double(info.durationMs), 480, 60);

  EXPECT_EQ(d.FrameMs(), -1);
  ASSERT_EQ(d.Advance(0), 1);
  EXPECT_EQ(d.FrameMs(), 0);
  EXPECT_EQ(GreyIndex(ShownGrey(d, 64, 48)), 0);
  EXPECT_EQ(d.Advance(39), 0);  // frame 1 is due at 40
  ASSERT_EQ(d.Advance(41), 1);
  EXPECT_EQ(GreyIndex(ShownGrey(d, 64, 48)), 1);
  ASSERT_EQ(d.Advance(215), 1);  // 2 to 4 dropped
  EXPECT_EQ(d.FrameMs(), 200);
  EXPECT_EQ(GreyIndex(ShownGrey(d, 64, 48)), 5);
  ASSERT_EQ(d.Advance(100000), 1);
  EXPECT_EQ(GreyIndex(ShownGrey(d, 64, 48)), 11);
  EXPECT_EQ(d.Advance(100000), -1);
  EXPECT_EQ(GreyIndex(ShownGrey(d, 64, 48)), 11);  // the last frame stays ready
}

TEST_P(MovieKinds, SoundIsTheToneAtItsLevelForTheLengthOfTheMovie) {
  MovieFixture m;
  m.kind = GetParam();
  m.frames = 25;
  MovieDecoder d;
  ASSERT_TRUE(d.Open(Make(m)));
  const std::vector<int16_t> all = ReadAllSound(d);
  EXPECT_NEAR(double(all.size() / 2), 44100, 2400);
  const ToneHeard t = MeasureTone(std::vector<int16_t>(all.begin() + 4000, all.end() - 4000));
  EXPECT_NEAR(t.hz, 440, 2);
  EXPECT_NEAR(t.rms, 8000 / std::sqrt(2.0), 300);
  for (size_t i = 4000; i < all.size() - 4000; i += 2) ASSERT_NEAR(all[i], all[i + 1], 40);  // the same on both sides
  EXPECT_EQ(d.ReadSound(nullptr, 10), 0u);
}

INSTANTIATE_TEST_SUITE_P(Containers, MovieKinds, ::testing::Values(MovieKind::Mpeg, MovieKind::Avi));

TEST_F(MovieDecoderTest, SeekStartsBothStreamsAgainWhereAsked) {
  MovieFixture m;
  m.frames = 25;
  MovieDecoder d;
  ASSERT_TRUE(d.Open(Make(m)));
  ASSERT_EQ(d.Advance(600), 1);
  std::vector<int16_t> some(2 * 5000);
  d.ReadSound(some.data(), 5000);
  for (int64_t to : {400, 0, 880}) {
    SCOPED_TRACE(to);
    ASSERT_TRUE(d.Seek(to));
    EXPECT_EQ(d.FrameMs(), -1);
    ASSERT_EQ(d.Advance(to), 1);
    EXPECT_EQ(d.FrameMs(), to);
    EXPECT_EQ(GreyIndex(ShownGrey(d, 64, 48)), to / 40);
    // The sound left is what follows `to`, give or take a coded frame.
    EXPECT_NEAR(double(ReadAllSound(d).size() / 2), (1000 - to) * 44.1, 1300);
  }
}

TEST_F(MovieDecoderTest, OneStreamMoviesOpenAndSaySo) {
  MovieDecoder d;
  MovieFixture m;
  m.kind = MovieKind::MpegSound;
  ASSERT_TRUE(d.Open(Make(m, "movie/voice.mpg")));
  EXPECT_FALSE(d.Info().hasVideo);
  EXPECT_TRUE(d.Info().hasAudio);
  EXPECT_EQ(d.Info().width, 0);
  EXPECT_EQ(d.Advance(0), -1);
  EXPECT_GT(ReadAllSound(d).size(), 0u);

  m.kind = MovieKind::MpegSilent;
  ASSERT_TRUE(d.Open(Make(m, "movie/quiet.mpg")));
  EXPECT_TRUE(d.Info().hasVideo);
  EXPECT_FALSE(d.Info().hasAudio);
  std::vector<int16_t> pcm(200);
  EXPECT_EQ(d.ReadSound(pcm.data(), 100), 0u);
  EXPECT_EQ(d.Advance(0), 1);

  // A picture wider than any surface we make counts as none: the sound stays.
  m.kind = MovieKind::Avi;
  m.width = MovieDecoder::kMaxSide + 8;
  m.height = 8;
  m.frames = 2;
  ASSERT_TRUE(d.Open(Make(m, "movie/wide.avi")));
  EXPECT_FALSE(d.Info().hasVideo);
  EXPECT_TRUE(d.Info().videoTooLarge);
  EXPECT_EQ(d.Info().width, 0);
  EXPECT_TRUE(d.Info().hasAudio);
  EXPECT_EQ(d.Advance(0), -1);
}

// The converter's vector loops run past a row's end, unseen by the
// sanitizer: bytes after the picture must stay as they were.
TEST_F(MovieDecoderTest, FramesScaleToAnySizeAndNothingIsWrittenPastThePicture) {
  for (auto [mw, mh] : {std::pair{90, 50}, {40, 24}}) {
    MovieFixture m;
    m.width = mw;
    m.height = mh;
    MovieDecoder d;
    ASSERT_TRUE(d.Open(Make(m)));
    ASSERT_EQ(d.Advance(80), 1);
    for (auto [w, h] : {std::pair{mw, mh}, {1024, 600}, {7, 3}}) {
      SCOPED_TRACE(std::to_string(mw) + " to " + std::to_string(w));
      const size_t bytes = size_t(w) * h * 4;
      std::vector<uint8_t> pixels(bytes + 64, 0xA5);
      ASSERT_TRUE(d.Convert(pixels.data(), w * 4, w, h));
      EXPECT_EQ(GreyIndex(pixels[(size_t(h / 2) * w + w / 2) * 4]), 2);
      EXPECT_EQ(std::count(pixels.begin() + bytes, pixels.end(), 0xA5), 64);
    }
    std::vector<uint8_t> small(16);
    EXPECT_FALSE(d.Convert(small.data(), 3, 2, 2));  // a row shorter than its pixels
  }
}

TEST_F(MovieDecoderTest, NamesAreFoundWithoutRegardToCase) {
  MovieDecoder d;
  Make(MovieFixture{}, "Movie/Open.mpg");
  EXPECT_TRUE(d.Open(PathOf("MOVIE/open.MPG")));
}

TEST_F(MovieDecoderTest, WhatIsNoMovieDoesNotOpenAndDamageNeverCrashes) {
  MovieDecoder d;
  EXPECT_FALSE(d.Open(PathOf("movie/missing.mpg")));
  EXPECT_FALSE(d.Open(WriteFile("movie/text.mpg", "not a movie at all, only some words\n")));
  EXPECT_FALSE(d.Open(WriteFile("movie/empty.mpg", "")));
  EXPECT_FALSE(d.IsOpen());

  // Cut short and with bytes overwritten: whatever opens plays to an end.
  MovieFixture m;
  m.frames = 25;
  ASSERT_TRUE(WriteMovieFixture(PathOf("movie/whole.mpg"), m));
  const std::vector<uint8_t> whole = ReadFile("movie/whole.mpg");
  ASSERT_GT(whole.size(), 4000u);
  for (size_t cut : {whole.size() / 2, size_t{3000}}) {
    std::vector<uint8_t> damaged(whole.begin(), whole.begin() + cut);
    for (size_t i = 100; i < damaged.size(); i += 97) damaged[i] ^= 0x5A;
    const std::string path = WriteFile("movie/damaged.mpg", damaged);
    if (!d.Open(path)) continue;
    int64_t t = 0;
    while (d.Advance(t) != -1 && t < 100000) t += 40;
    EXPECT_LT(t, 100000);
    ReadAllSound(d);
    std::vector<uint8_t> pixels(64 * 48 * 4);
    d.Convert(pixels.data(), 64 * 4, 64, 48);
  }
}

}  // namespace
