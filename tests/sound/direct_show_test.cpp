// The movie player on the virtual clock: the frame shown after play at t0
// is floor((t - t0) / T) or the one before, by the sound played or, without
// sound, by the clock; pause holds the frame, resume goes on from it; the end
// holds the last frame or loops; the sound is the movie's tone at the level
// asked for; files without video, and files that are no movie, do not open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "frame/app_frame.h"
#include "sound/direct_show.h"
#include "sound/sound_levels.h"
#include "tests/support/eventually.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/movie_fixtures.h"
#include "tests/support/tone_measure.h"

namespace {

// A movie surface that remembers the grey level of each frame handed over.
class FakeSurface : public IMovieSurface {
 public:
  // Under the lock, so the player thread and the test never touch the pixels at once. It refuses
  // with 0 while m_bRefuse is set; otherwise it zeroes width * height * 4 bytes and points
  // m_Surface at them with a pitch of width * 4.
  int CreateMovieSurface(int width, int height) override {
    CLockHolder hold(&m_Lock);
    if (m_bRefuse) return 0;
    m_Pixels.assign(size_t(width) * height * 4, 0);
    m_Surface = MovieSurface{m_Pixels.data(), width * 4, width, height};
    return 1;
  }
  ICriticalSection* Lock() override { return &m_Lock; }
  const MovieSurface& Surface() const override { return m_Surface; }
  // Samples the first byte of the centre pixel and records it through GreyIndex as the frame
  // handed over. For a 64 x 48 surface, mid = (24 * 64 + 32) * 4 = 6272. The placement rectangle
  // is kept for Where().
  void BltToWindow(int width, int height, int x, int y) override {
    CLockHolder hold(&m_Lock);
    const size_t mid = (size_t(m_Surface.nHeight / 2) * m_Surface.nWidth + m_Surface.nWidth / 2) * 4;
    m_Shown.push_back(GreyIndex(m_Pixels[mid]));
    m_Where = RECT{x, y, x + width, y + height};
  }
  // Returns a copy taken under the lock, since BltToWindow may be appending from the player thread
  // meanwhile.
  std::vector<int> Shown() {
    CLockHolder hold(&m_Lock);
    return m_Shown;
  }
  // -1 means no frame has been handed over yet.
  int Last() {
    CLockHolder hold(&m_Lock);
    return m_Shown.empty() ? -1 : m_Shown.back();
  }
  RECT Where() {
    CLockHolder hold(&m_Lock);
    return m_Where;
  }
  // Makes CreateMovieSurface fail, to reach the player's surface initialisation error.
  bool m_bRefuse = false;

 private:
  CCriticalSection m_Lock;
  std::vector<uint8_t> m_Pixels;
  MovieSurface m_Surface;
  std::vector<int> m_Shown;
  RECT m_Where{};
};

class DirectShowTest : public HeadlessTest {
 protected:
  // The player thread starts with the fake surface and the music-on flag, then is parked with
  // SetThreadRun(0). No frame step happens until a test calls StartPlaying or SetThreadRun(1)
  // itself.
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_NE(plat::Audio(), nullptr);
    g_nBgmLevel = 0;
    m_pPlayer = std::make_unique<CDirectShow>();
    // StartThread answers 0 on success.
    ASSERT_EQ(m_pPlayer->StartThread(&m_Surface, &m_bMusicOn), 0);
    m_pPlayer->SetThreadRun(0);
  }
  void TearDown() override {
    m_pPlayer.reset();
    HeadlessTest::TearDown();
  }

  // An empty file is written under `name` first, then the fixture over its full path, and that
  // path is returned.
  std::string Movie(const MovieFixture& m, const std::string& name = "movie/m.mpg") {
    WriteFile(name, "");
    WriteMovieFixture(PathOf(name), m);
    return PathOf(name);
  }
  // Play at t0, and the first frame step done.
  void StartPlaying(const std::string& path) {
    // Steps() is read before the thread is let run, so waiting for it to change proves the first
    // step after Play has finished. m_t0 is taken before it, so Elapsed counts from play.
    ASSERT_EQ(Player().Open(path.c_str()), 0);
    ASSERT_EQ(Player().Play(), 0);
    m_t0 = Platform().Now();
    const uint32_t steps = Player().Steps();
    Player().SetThreadRun(1);
    ASSERT_TRUE(Eventually([&] { return Player().Steps() != steps; }));
  }
  // One wake of the thread, a whole wake period after the last, and its
  // frame step done.
  void Tick() {
    // Waits until the thread is blocked on the clock before reading its step count. Advancing
    // earlier could wake it between the reads.
    ASSERT_TRUE(Eventually([&] { return Platform().WaitingThreads() > 0; }));
    const int waiting = Platform().WaitingThreads();
    const uint32_t steps = Player().Steps();
    // One millisecond short of a wake period the thread must go back to waiting without a step.
    // This checks it never wakes early, and that each Tick moves the clock exactly kWakeMs.
    Platform().Advance(CDirectShow::kWakeMs - 1);
    ASSERT_TRUE(Eventually([&] { return Platform().WaitingThreads() == waiting; }));
    ASSERT_EQ(Player().Steps(), steps) << "woke early";
    Platform().Advance(1);
    ASSERT_TRUE(Eventually([&] { return Player().Steps() != steps; }));
  }
  // Virtual time since the last StartPlaying, unsigned.
  uint32_t Elapsed() { return Platform().Now() - m_t0; }
  CDirectShow& Player() { return *m_pPlayer; }

  FakeSurface m_Surface;
  int m_bMusicOn = 1;
  std::unique_ptr<CDirectShow> m_pPlayer;
  uint32_t m_t0 = 0;
};

struct Clocked {
  MovieKind kind;
  int fps;
};

// Runs the same frame-timing check for each Clocked kind and frame rate.
class ClockedBy : public DirectShowTest, public ::testing::WithParamInterface<Clocked> {};

TEST_P(ClockedBy, TheFrameShownIsTheOneDueOrTheOneBefore) {
  MovieFixture m;
  m.kind = GetParam().kind;
  m.fps = GetParam().fps;
  m.frames = 25;
  StartPlaying(Movie(m));
  EXPECT_EQ(Player().HasAudio(), m.kind == MovieKind::MpegSilent ? 0 : 1);
  EXPECT_EQ(m_Surface.Last(), 0);
  // Runs until frame 24 is due: 24000 / 25 = 960 ms, or 480 ms at 50 fps.
  while (Elapsed() < 24000u / m.fps) {
    Tick();
    // Frames due so far, truncated. At 500 ms and 25 fps, due = 12, so frame 11 or 12 passes.
    const int due = int(Elapsed() * m.fps / 1000);
    const int shown = m_Surface.Last();
    ASSERT_TRUE(shown == due || shown == due - 1) << "at " << Elapsed() << " ms frame " << shown;
  }
  // Each frame is handed over once at most; at 50 a second some are passed over.
  const std::vector<int> shown = m_Surface.Shown();
  // greater_equal finds the first pair where a frame is not above the one before. end() means the
  // frames handed over rise strictly, with none repeated or going back.
  EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end(), std::greater_equal<int>()), shown.end());
  // Faster than one frame per wake, fewer than the 25 frames can be handed over. Only the 50 fps
  // AVI case checks this.
  if (m.fps > 1000 / int(CDirectShow::kWakeMs)) { EXPECT_LT(shown.size(), 25u); }
}

INSTANTIATE_TEST_SUITE_P(SoundOrTime, ClockedBy,
                         ::testing::Values(Clocked{MovieKind::Mpeg, 25}, Clocked{MovieKind::MpegSilent, 25},
                                           Clocked{MovieKind::Avi, 50}));

TEST_F(DirectShowTest, PauseHoldsTheFrameAndResumeGoesOnFromIt) {
  MovieFixture m;
  m.frames = 25;
  StartPlaying(Movie(m));
  while (Elapsed() < 390) Tick();
  EXPECT_EQ(Player().Pause(), 0);
  EXPECT_EQ(Player().IsPlaying(), 0);
  EXPECT_EQ(Player().IsPaused(), 1);
  EXPECT_EQ(Player().Pause(), -1);  // not running: nothing changes
  EXPECT_EQ(Player().IsPaused(), 1);
  const int held = m_Surface.Last();
  const uint32_t pausedAt = Player().GetTime();
  // GetTime is the movie clock, expected within one wake period of 390 ms.
  EXPECT_NEAR(double(pausedAt), 390, 31);
  const size_t frames = m_Surface.Shown().size();
  // Ten wakes while paused must hand over nothing and leave the clock still.
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(m_Surface.Shown().size(), frames);
  EXPECT_EQ(Player().GetTime(), pausedAt);

  EXPECT_EQ(Player().Resume(), 0);
  EXPECT_EQ(Player().IsPlaying(), 1);
  Tick();
  const int next = m_Surface.Last();
  EXPECT_TRUE(next == held || next == held + 1) << next;
  // After one wake the clock has gone on about 30 ms from where it was held, not from the wall
  // clock.
  EXPECT_NEAR(double(Player().GetTime()), pausedAt + 30, 31);
}

TEST_F(DirectShowTest, TheEndHoldsTheLastFrameOrStartsAgain) {
  MovieFixture m;
  m.frames = 10;
  StartPlaying(Movie(m));
  // At most 20 wakes, stopping once playing ends. The check below needs at least 400 ms, ten
  // frames of 40 ms.
  for (int i = 0; i < 20 && Player().IsPlaying(); ++i) Tick();
  EXPECT_EQ(Player().IsPlaying(), 0);
  EXPECT_EQ(Player().IsPaused(), 1);
  EXPECT_EQ(m_Surface.Last(), 9);
  EXPECT_GE(Elapsed(), 400u);

  // The first SetLoop(1) answers 0 and the second 1, the loop being already on.
  EXPECT_EQ(Player().SetLoop(1), 0);
  EXPECT_EQ(Player().SetLoop(1), 1);
  StartPlaying(Movie(m, "movie/loop.mpg"));
  std::vector<int> shown;
  for (int i = 0; i < 30; ++i) Tick();
  EXPECT_EQ(Player().IsPlaying(), 1);
  shown = m_Surface.Shown();
  // With looping, later frames are followed by early ones again, so the list handed over is not
  // sorted.
  EXPECT_FALSE(std::is_sorted(shown.begin(), shown.end()));  // back to the start
  EXPECT_EQ(Player().IsPaused(), 0);
}

TEST_F(DirectShowTest, ASeekMovesTheClockTheFrameNumberAndThePicture) {
  MovieFixture m;
  m.frames = 25;
  StartPlaying(Movie(m));
  struct Case {
    uint32_t ms;
    int frame;  // 40 ms a frame
  };
  // Seeks forward, then back, then to the start, to show a backward seek also moves frame and
  // picture.
  for (Case c : {Case{600, 15}, Case{200, 5}, Case{0, 0}}) {
    SCOPED_TRACE(c.ms);
    ASSERT_EQ(Player().Seek(c.ms), 0);
    EXPECT_EQ(Player().GetTime(), c.ms);
    EXPECT_EQ(Player().GetFrame(), c.frame);
    Tick();
    const int shown = m_Surface.Last();
    EXPECT_TRUE(shown == c.frame || shown == c.frame + 1) << shown;
    // The frame number follows the movie clock at 40 ms a frame.
    EXPECT_EQ(Player().GetFrame(), int64_t{Player().GetTime()} / 40);
    EXPECT_EQ(Player().IsPlaying(), 1);
  }
  // Once closed, Seek fails with -1 and GetFrame answers 0.
  Player().Close(1);
  EXPECT_EQ(Player().Seek(0), -1);
  EXPECT_EQ(Player().GetFrame(), 0);
}

TEST_F(DirectShowTest, NoFrameIsHandedOverOnceTheWindowIsGone) {
  MovieFixture m;
  m.frames = 25;
  StartPlaying(Movie(m));
  const size_t shown = m_Surface.Shown().size();
  // With m_nState at 4 the thread still wakes each period, but hands no frame to the surface.
  AppFrame().m_nState = 4;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(Eventually([&] { return Platform().WaitingThreads() > 0; }));
    const int waiting = Platform().WaitingThreads();
    Platform().Advance(CDirectShow::kWakeMs);
    ASSERT_TRUE(Eventually([&] { return Platform().WaitingThreads() == waiting; }));
  }
  AppFrame().m_nState = 0;
  EXPECT_EQ(m_Surface.Shown().size(), shown);
  Tick();
  EXPECT_GT(m_Surface.Shown().size(), shown);
}

TEST_F(DirectShowTest, AMovieThatWasStartedIsLeftPausedByItsClose) {
  MovieFixture m;
  const std::string path = Movie(m);
  struct Case {
    bool play, pause;
    int paused;
  };
  // Each case gives play, pause, and the IsPaused expected after Close. Only a movie that was
  // played is left paused.
  for (Case c : {Case{false, false, 0}, Case{true, false, 1}, Case{true, true, 1}}) {
    SCOPED_TRACE(testing::Message() << c.play << c.pause);
    ASSERT_EQ(Player().Open(path.c_str()), 0);
    if (c.play) {
      ASSERT_EQ(Player().Play(), 0);
    }
    if (c.pause) {
      ASSERT_EQ(Player().Pause(), 0);
    }
    EXPECT_EQ(Player().Close(1), 0);
    EXPECT_EQ(Player().IsPaused(), c.paused);
    EXPECT_EQ(Player().IsPlaying(), 0);
    if (c.paused) {
      // The next movie plays all the same.
      StartPlaying(path);
      EXPECT_EQ(Player().IsPaused(), 0);
      Player().Close(1);
    }
  }
}

TEST_F(DirectShowTest, SoundIsTheMoviesToneAtTheLevelAsked) {
  MovieFixture m;
  m.frames = 30;
  const std::string path = Movie(m);
  plat::HeadlessAudio& device = *Platform().AudioDevice();
  struct Case {
    int level;
    bool musicOn;
    double gain;
  };
  // Level 50 is -7.5 dB; above 100 is silent, below 0 is full.
  for (Case c : {Case{0, true, 1.0}, Case{50, true, 0.4217}, Case{150, true, 0}, Case{-5, true, 1.0},
                 Case{0, false, 0}}) {
    SCOPED_TRACE(c.level);
    // With music off the output is silent whatever the level.
    m_bMusicOn = c.musicOn;
    Player().SetVolume(c.level);
    EXPECT_EQ(Player().GetVolume(), std::clamp(c.level, 0, 100));
    StartPlaying(path);
    device.ClearRecording();
    for (int i = 0; i < 16; ++i) Tick();
    const std::vector<int16_t> out = device.Output();
    // Sixteen wakes must record more than 20000 stereo frames.
    ASSERT_GT(out.size(), 2u * 20000);
    // Skips the first 2000 stereo frames, 4000 samples, before measuring.
    const ToneHeard t = MeasureTone(out.data() + 2 * 2000, out.size() / 2 - 2000);
    EXPECT_NEAR(t.rms, 8000 / std::sqrt(2.0) * c.gain, 200);
    if (c.gain > 0) { EXPECT_NEAR(t.hz, 440, 3); }
    Player().Close(1);
  }
}

TEST_F(DirectShowTest, WhatHasNoPictureOrIsNoMovieDoesNotOpen) {
  MovieFixture sound;
  sound.kind = MovieKind::MpegSound;
  // A missing file and a file of plain text each give one read-error box ending with the path.
  EXPECT_EQ(Player().Open(Movie(sound, "movie/voice.mpg").c_str()), -1);  // silently

  const std::string missing = PathOf("movie/none.mpg");
  const std::string text = WriteFile("movie/text.mpg", "words, not pictures");
  for (const std::string& path : {missing, text}) {
    Platform().ExpectBox(IDOK);
    EXPECT_EQ(Player().Open(path.c_str()), -1);
    ASSERT_FALSE(Platform().Boxes().empty());
    EXPECT_EQ(Platform().Boxes().back().text, Sjis(u8"ムービーの読み込みエラーです。\n") + path);
  }
  EXPECT_EQ(Player().Open(nullptr), -1);

  m_Surface.m_bRefuse = true;
  Platform().ExpectBox(IDOK);
  // A surface that cannot be made gives an initialisation box naming CreateMovieSurface. The
  // player then stays unable to play.
  EXPECT_EQ(Player().Open(Movie(MovieFixture{}).c_str()), -1);
  EXPECT_EQ(Platform().Boxes().back().text,
            Sjis(u8"ムービーの初期化エラーです。\nm_pDirectDraw->CreateMovieSurface()\nドライバを最新の物に更新してください。"));
  EXPECT_EQ(Player().IsPlaying(), 0);
  EXPECT_EQ(Player().Play(), -1);
  m_Surface.m_bRefuse = false;

  // A picture over the largest side opens nowhere, and says why in one box.
  MovieFixture wide;
  wide.kind = MovieKind::Avi;
  // Eight pixels over kMaxSide must fail with exactly one box, not one per failing stage.
  wide.width = plat::MovieDecoder::kMaxSide + 8;
  wide.height = 8;
  wide.frames = 2;
  const std::string widePath = Movie(wide, "movie/wide.avi");
  const size_t before = Platform().Boxes().size();
  Platform().ExpectBox(IDOK);
  EXPECT_EQ(Player().Open(widePath.c_str()), -1);
  ASSERT_EQ(Platform().Boxes().size(), before + 1);
  EXPECT_EQ(Platform().Boxes().back().text,
            Sjis(u8"ムービーの読み込みエラーです。\n映像が大きすぎます（縦横とも 4096 ピクセルまでです）。\n") + widePath);
}

// Without a sound device a movie with sound says so and plays silent.
TEST_F(DirectShowTest, AMovieWhoseSoundCannotBeHadSaysSoAndPlaysSilent) {
  const std::string path = Movie(MovieFixture{});
  Platform().RefuseSoundDevice(true);
  Platform().ExpectBox(IDOK);
  // Open still succeeds when the sound device is refused. It shows one box, and the frames then
  // follow the clock.
  ASSERT_EQ(Player().Open(path.c_str()), 0);
  ASSERT_EQ(Platform().Boxes().size(), 1u);
  EXPECT_EQ(Platform().Boxes()[0].text,
            Sjis(u8"ムービーの初期化エラーです。\nm_pAMMultiMediaStream->AddMediaStream( &MSPID_PrimaryAudio )\n"
                 u8"ドライバを最新の物に更新してください。"));
  EXPECT_EQ(Player().HasAudio(), 0);
  ASSERT_EQ(Player().Play(), 0);
  Player().SetThreadRun(1);
  for (int i = 0; i < 4; ++i) Tick();
  EXPECT_GT(m_Surface.Last(), 0);
  Player().Close(1);
  Platform().RefuseSoundDevice(false);
}

// The default fixture picture is 64 x 48, so at (10, 20) it spans to (74, 68).
TEST_F(DirectShowTest, ThePictureGoesWhereItIsPlacedAndAParkedThreadRests) {
  MovieFixture m;
  Player().SetPosition(10, 20);
  StartPlaying(Movie(m));
  RECT r;
  Player().GetRect(&r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right, 74);
  EXPECT_EQ(r.bottom, 68);
  EXPECT_EQ(m_Surface.Where().right, 74);
  // Far out, the edges stop at the largest coordinate.
  Player().SetPosition(INT32_MAX - 10, INT32_MAX);
  Player().GetRect(&r);
  EXPECT_EQ(r.left, INT32_MAX - 10);
  EXPECT_EQ(r.right, INT32_MAX);
  EXPECT_EQ(r.bottom, INT32_MAX);
  // At INT32_MIN the right edge is INT32_MIN + 64, and at top -20 the bottom is -20 + 48 = 28.
  Player().SetPosition(INT32_MIN, -20);
  Player().GetRect(&r);
  EXPECT_EQ(r.right, INT32_MIN + 64);
  EXPECT_EQ(r.bottom, 28);
  EXPECT_EQ(Player().IsFullSize(), 0);
  EXPECT_EQ(Player().GetFrame(), 0);
  EXPECT_NEAR(double(Player().GetDuration()), 480, 60);

  Player().SetThreadRun(0);
  const uint32_t steps = Player().Steps();
  // A parked thread takes no step even when 300 ms pass.
  Platform().Advance(300);
  EXPECT_EQ(Player().Steps(), steps);
  Player().SetThreadRun(1);
  // Setting the thread running again lets it step without the clock being advanced.
  EXPECT_TRUE(Eventually([&] { return Player().Steps() != steps; }));
}

}  // namespace
