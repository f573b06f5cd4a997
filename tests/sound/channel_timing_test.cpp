// The channels on the headless sound device, whose buffers play on the
// virtual clock: when the end of a sound reaches the main window, and that a
// looping music never ends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sound/sound.h"
#include "sound/sound_levels.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/pcm_tone.h"
#include "tests/support/wave_writer.h"

namespace {

class ChannelTimingTest : public HeadlessTest {
 protected:
  static constexpr uint32_t kStepMs = 10;

  void SetUp() override {
    HeadlessTest::SetUp();
    plat::WindowDesc desc;
    desc.className = "QEL";
    desc.width = 1024;
    desc.height = 600;
    desc.proc = [](HWND, uint32_t, WPARAM, LPARAM) -> LRESULT { return 0; };
    m_hWnd = Platform().CreateWindow(desc);
    ASSERT_NE(m_hWnd, nullptr);
    g_nBgmLevel = g_nVoiceLevel = g_nSeLevel = 0;
    g_nBgmMode = g_nEnvMode = g_nSeMode = 0;
    g_bSoundEnabled = g_Sound.Init(m_hWnd);
    ASSERT_EQ(g_bSoundEnabled, 1);
  }

  void TearDown() override {
    g_Sound.Release();
    g_bSoundEnabled = 0;
    HeadlessTest::TearDown();
  }

  // A tone in the channel's own format, `ms` long.
  std::string WriteTone(const std::string& name, int channel, int ms) {
    const plat::PcmFormat f = g_Sound.m_aChannel[channel].m_pBuffer->Format();
    const std::vector<int16_t> tone = PcmTone(f.channels, f.rate, static_cast<size_t>(f.rate) * ms / 1000);
    wave::Form form;
    form.rate = static_cast<uint32_t>(f.rate);
    form.channels = static_cast<uint16_t>(f.channels);
    form.data.resize(tone.size() * 2);
    std::memcpy(form.data.data(), tone.data(), form.data.size());
    return WriteFile(name, wave::Build(form));
  }

  // Lets `ms` pass in small steps; the times, counted from `start`, at
  // which an end message of the channel was found.
  std::vector<uint32_t> EndsWithin(int channel, uint32_t start, uint32_t ms) {
    std::vector<uint32_t> at;
    for (uint32_t done = 0; done < ms; done += kStepMs) {
      Platform().Advance(kStepMs);
      plat::Message m;
      while (Platform().PeekMessage(&m)) {
        if (m.message != kSoundEndedMessage) continue;
        EXPECT_EQ(m.wParam, static_cast<WPARAM>(channel));
        EXPECT_TRUE(g_Sound.IsCurrentEnd(m.wParam, m.lParam));
        at.push_back(Platform().Now() - start);
      }
    }
    return at;
  }

  HWND m_hWnd = nullptr;
};

// The end comes one half after the half holding the last data has started:
// at the first notification after that half was heard whole.
TEST_F(ChannelTimingTest, AnEndIsPostedAfterTheWholeHalvesAndOneMore) {
  struct Case {
    int ms;
    uint32_t endAt;
  };
  for (const Case& c : {Case{300, 1000}, Case{1000, 2000}, Case{2500, 3000}}) {
    SCOPED_TRACE(c.ms);
    const std::string path = WriteTone("se/effect.wav", 5, c.ms);
    const uint32_t start = Platform().Now();
    ASSERT_EQ(g_Sound.Play(5, path.c_str()), 1);
    const std::vector<uint32_t> ends = EndsWithin(5, start, c.endAt + 3000);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_GE(ends[0], c.endAt);
    EXPECT_LT(ends[0], c.endAt + kStepMs);
    EXPECT_TRUE(g_Sound.IsBusy(5));  // muted until stopped
    EXPECT_EQ(g_Sound.Stop(5), 1);
  }
}

TEST_F(ChannelTimingTest, LoopedMusicNeverEnds) {
  g_nBgmMode = 2;
  const std::string path = WriteTone("bgm/tune.wav", 0, 1500);
  const uint32_t start = Platform().Now();
  ASSERT_EQ(g_Sound.Play(0, path.c_str()), 1);
  EXPECT_TRUE(EndsWithin(0, start, 8000).empty());
  EXPECT_TRUE(g_Sound.IsBusy(0));
  EXPECT_EQ(g_Sound.m_aChannel[0].m_nEndHalf, -1);
}

}  // namespace
