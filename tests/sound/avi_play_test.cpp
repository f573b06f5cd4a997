// AVI playback: the frames stretched over the whole client area above the
// picture, going on with the clock to the last frame, which stays; the sound
// at full level; a stop gives the picture back; a missing file shows nothing
// and a second AVI replaces the first.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/platform.h"
#include "sound/avi_play.h"
#include "tests/support/eventually.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/movie_fixtures.h"
#include "tests/support/tone_measure.h"

namespace {

class AviPlayTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_NE(plat::Audio(), nullptr);
    plat::WindowDesc desc;
    desc.className = "QEL";
    desc.width = 1280;  // no caption: all client area
    desc.height = 720;
    desc.proc = [](HWND, uint32_t, WPARAM, LPARAM) -> LRESULT { return 0; };
    m_hWnd = Platform().CreateWindow(desc);
    ASSERT_NE(m_hWnd, nullptr);
    // The game picture: blue.
    const std::vector<uint32_t> blue(plat::kPictureWidth * plat::kPictureHeight, 0x0000FF);
    Platform().UploadRect(blue.data(), plat::kPictureWidth * 4, RECT{0, 0, 1024, 600});
  }
  void TearDown() override {
    AviStop();
    HeadlessTest::TearDown();
  }
  std::string Avi(const std::string& name, int frames = 10) {
    MovieFixture m;
    m.kind = MovieKind::Avi;
    m.frames = frames;
    WriteFile(name, "");
    WriteMovieFixture(PathOf(name), m);
    return PathOf(name);
  }
  // What the window shows: the grey's frame index when a frame covers the
  // whole client area, -1 for the blue picture between black bars.
  int Shown() {
    Platform().PresentPicture(m_hWnd, RECT{128, 60, 1152, 660});
    int w, h;
    const std::vector<uint32_t> frame = Platform().CapturedFrame(&w, &h);
    if (frame.size() != size_t(w) * h || w != 1280) return -2;
    const uint32_t corner = frame[0], centre = frame[size_t(h / 2) * w + w / 2];
    if (corner == 0 && centre == 0x0000FF) return -1;
    return corner == centre ? GreyIndex(int(centre & 0xFF)) : -2;
  }
  // Lets the clock run on by `ms`, one period of the thread (30 ms) at a
  // time, each once the thread is blocked again: it then wakes at the very
  // end of every period, and has worked the last one when this returns.
  void Let(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 30) {
      ASSERT_TRUE(Eventually([&] { return Platform().WaitingThreads() > 0; }));
      Platform().Advance(30);
    }
    ASSERT_TRUE(Eventually([&] { return Platform().WaitingThreads() > 0; }));
  }

  HWND m_hWnd = nullptr;
};

TEST_F(AviPlayTest, FramesCoverTheClientAreaToTheLastWhichStaysUntilTheStop) {
  plat::HeadlessAudio& device = *Platform().AudioDevice();
  EXPECT_EQ(Shown(), -1);
  ASSERT_EQ(AviPlay(Avi("clip.avi").c_str()), 0);
  EXPECT_NE(g_nAviDevice, 0u);
  EXPECT_EQ(Shown(), 0);
  device.ClearRecording();
  Let(210);
  EXPECT_EQ(Shown(), 5);  // due from 200 ms
  Let(600);  // well past the end
  EXPECT_EQ(Shown(), 9);
  const std::vector<int16_t> out = device.Output();
  ASSERT_GT(out.size(), 2u * 15000);
  const ToneHeard t = MeasureTone(out.data(), 15000);
  EXPECT_NEAR(t.hz, 440, 3);
  EXPECT_NEAR(t.rms, 8000 / std::sqrt(2.0), 200);  // full level

  EXPECT_EQ(AviStop(), 0);
  EXPECT_EQ(g_nAviDevice, 0u);
  EXPECT_EQ(Shown(), -1);
  EXPECT_EQ(AviStop(), 0);
}

TEST_F(AviPlayTest, AMissingFileShowsNothingAndASecondAviReplacesTheFirst) {
  EXPECT_EQ(AviPlay(PathOf("none.avi").c_str()), kAviCannotOpen);
  EXPECT_EQ(AviPlay(WriteFile("text.avi", "RIFF but no more").c_str()), kAviCannotOpen);
  EXPECT_EQ(g_nAviDevice, 0u);
  EXPECT_EQ(Shown(), -1);

  ASSERT_EQ(AviPlay(Avi("one.avi", 40).c_str()), 0);
  const uint32_t first = g_nAviDevice;
  Let(300);
  ASSERT_EQ(AviPlay(Avi("two.avi").c_str()), 0);
  EXPECT_NE(g_nAviDevice, first);
  EXPECT_EQ(Shown(), 0);  // the second from its start
}

}  // namespace
