// The movie screen as the script command runs it: frames whose grey rises at
// the movie's place while the game picture stays around it (a repaint
// included), the end or a cancel ending it with the picture given back, a
// movie that cannot play ending it at once, and the quit question over a
// movie holding it on its frame, as the backdrop, until the answer, after
// which the game picture is around the movie again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/screen/window_present.h"
#include "platform/text/sjis.h"
#include "scenario/sound/play_by_kind.h"
#include "screens/movie_mode.h"
#include "sound/sound.h"
#include "tests/screens/screen_fixture.h"
#include "tests/support/movie_fixtures.h"

namespace {

constexpr int kX = 200, kY = 100;            // where the movie goes
constexpr POINT kInMovie{kX + 80, kY + 60};  // its middle
constexpr POINT kBeside{kX + 300, kY + 60};  // the game picture right of it
constexpr POINT kAbove{kX + 80, 20};

class MovieModeTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    MovieFixture m;
    m.width = 160;
    m.height = 120;
    m.frames = 25;
    WriteFile("movie/grey.mpg", "");
    ASSERT_TRUE(WriteMovieFixture(PathOf("movie/grey.mpg"), m));
    // The game picture is on the window, and what the window shows is seen at every pump.
    BlitToWindow(0, 0, 0, 0, kVsWidth, kVsHeight, nullptr);
    PresentPictureWhereItLies();
    Platform().OnPeek([this] { See(); });
  }

  struct Seen {
    uint32_t time;
    Bgr movie, beside, above;
  };
  void See() {
    int w, h;
    const std::vector<uint32_t> frame = Platform().CapturedFrame(&w, &h);
    if (w < 1024 || h < 600) return;
    auto at = [&](POINT p) {
      const uint32_t c = frame[size_t(p.y) * w + p.x];
      return Bgr{uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)};
    };
    const Seen s{Platform().Now(), at(kInMovie), at(kBeside), at(kAbove)};
    if (m_Seen.empty() || m_Seen.back().movie != s.movie || m_Seen.back().beside != s.beside ||
        m_Seen.back().above != s.above)
      m_Seen.push_back(s);
  }
  // The frame indexes shown at the movie's place, in order, each once.
  std::vector<int> FramesShown() const {
    std::vector<int> out;
    for (const Seen& s : m_Seen) {
      if (s.movie == kGame) continue;
      const int i = GreyIndex(s.movie.g);
      if (out.empty() || out.back() != i) out.push_back(i);
    }
    return out;
  }
  uint32_t Play(const char* name = "movie/grey.mpg") {
    const uint32_t start = Platform().Now();
    m_pCore->RunMovieMode(PathOf(name).c_str(), kX, kY);
    return Platform().Now() - start;
  }

  std::vector<Seen> m_Seen;
};

TEST_F(MovieModeTest, FramesRiseInPlaceWithTheGameAroundThemUntilTheEnd) {
  Platform().At(Platform().Now() + 500, [this] { Platform().InvalidateRect(m_hWnd); });
  const uint32_t took = Play();
  EXPECT_GE(took, 1000u);
  EXPECT_LT(took, 1400u);
  const std::vector<int> shown = FramesShown();
  ASSERT_GE(shown.size(), 5u);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_GE(shown.back(), 22);
  for (const Seen& s : m_Seen) {
    EXPECT_EQ(s.beside, kGame) << s.time;  // the repaint drew the bands, not over the movie
    EXPECT_EQ(s.above, kGame) << s.time;
  }
  // Afterwards the picture is the game's again, the movie's place too.
  See();
  EXPECT_EQ(m_Seen.back().movie, kGame);
  EXPECT_EQ(Front(kInMovie.x, kInMovie.y), kGame);
  EXPECT_EQ(m_pCore->m_MovieMode.Player().IsPlaying(), 0);
}

TEST_F(MovieModeTest, CancelEndsItAtOnceAndTheVoiceIsSilentAfter) {
  // A voice of the game that would go on for seconds.
  WriteTone("cv/aa0001.wav", 22050, 5000);
  char name[] = "aa0001";
  ASSERT_EQ(PlayNamedSound("cv", name, 0, 0), 1);
  ASSERT_TRUE(g_Sound.IsBusy(kChannelVoice));
  KeyAt(Platform().Now() + 300, kDikSpace);
  const uint32_t took = Play();
  EXPECT_GE(took, 300u);
  EXPECT_LT(took, 500u);
  ASSERT_FALSE(FramesShown().empty());
  EXPECT_LT(FramesShown().back(), 12);
  EXPECT_EQ(g_Sound.IsBusy(kChannelVoice), 0);
  See();
  EXPECT_EQ(m_Seen.back().movie, kGame);
}

TEST_F(MovieModeTest, AMovieThatCannotPlayEndsTheScreenAtOnce) {
  MovieFixture sound;
  sound.kind = MovieKind::MpegSound;
  ASSERT_TRUE(WriteMovieFixture(PathOf("movie/voice.mpg"), sound));
  EXPECT_LT(Play("movie/voice.mpg"), 100u);  // no picture: silently
  Platform().ExpectBox(IDOK);
  EXPECT_LT(Play("movie/none.mpg"), 100u);
  ASSERT_EQ(Platform().Boxes().size(), 1u);
  EXPECT_EQ(Platform().Boxes()[0].text, Sjis(u8"ムービーの読み込みエラーです。\n") + PathOf("movie/none.mpg"));
  EXPECT_TRUE(FramesShown().empty());
}

TEST_F(MovieModeTest, TheQuitQuestionHoldsTheMovieOnItsFrameUntilTheAnswer) {
  WriteFile("grp/end_yn.abm", SolidAbm(352, 360, Bgr{200, 160, 40}));
  const uint32_t start = Platform().Now();
  Platform().At(start + 400, [this] { Platform().Close(); });
  Bgr held, during;
  Seen asked{}, after{};
  Platform().At(start + 900, [this, &held] { held = m_Seen.back().movie; });
  Platform().At(start + 1400, [this, &during, &asked] {
    during = m_Seen.back().movie;
    asked = m_Seen.back();
  });
  ClickAt(start + 1500, 596, 354);  // no
  Platform().At(start + 1900, [this, &after] { after = m_Seen.back(); });
  Play();
  // Asked over the frame on black; answered, the game picture is around the movie again.
  EXPECT_EQ(asked.beside, (Bgr{0, 0, 0}));
  EXPECT_EQ(after.beside, kGame);
  EXPECT_EQ(after.above, kGame);
  EXPECT_NE(after.movie, kGame);
  EXPECT_GE(Platform().Now() - start, 1000u + 1000u);  // the movie went on for its whole length
  EXPECT_EQ(held, during);  // held on one frame, not darkened
  EXPECT_NE(held, kGame);
  const int at = GreyIndex(held.g);
  EXPECT_GT(at, 5);
  EXPECT_LT(at, 16);
  const std::vector<int> shown = FramesShown();
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));  // on from where it stopped
  EXPECT_GE(shown.back(), 22);
  EXPECT_FALSE(m_pCore->m_bQuit);
}

}  // namespace
