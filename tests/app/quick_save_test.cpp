// The quick save and the quick load in the running program: nothing while
// they are switched off; the game saved at a page prompt with its thumbnail,
// the story moved on, then loaded back to the same line with the same
// picture, music and caption.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "app/qel_base.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/screen/virtual_screen.h"
#include "platform/text/sjis.h"
#include "scenario/message/message_input.h"
#include "scenario/message/pending.h"
#include "scenario/script/script_context.h"
#include "sound/sound.h"
#include "tests/app/app_test_fixture.h"
#include "tests/support/pcm_tone.h"
#include "tests/support/wave_writer.h"
#include "tools/imgwrite/image_writer.h"

namespace {

class QuickSaveTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    for (auto [name, b, g, r] : {std::tuple{"a", 0x20, 0x40, 0x60}, std::tuple{"b", 0xA0, 0x10, 0x30}}) {
      imgw::Picture p;
      p.w = 1024;
      p.h = 600;
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
          p.bgra.insert(p.bgra.end(), {uint8_t(b + (x & 3)), uint8_t(g + (y & 7)), uint8_t(r), 0xFF});
      WriteFile(std::string("GRP/") + name + ".bmp", imgw::WriteBmp24(p, true));
    }
    for (const char* name : {"one", "two"}) {
      wave::Form s;
      s.channels = 2;
      s.rate = 44100;
      s.data = wave::Bytes16(PcmTone(2, 44100, 44100));
      WriteFile(std::string("bgm/") + name + ".wav", wave::Build(s));
    }
    WriteStartScript(
        "mode(1)\nspr(2)\nwnd(1)\nwnd(0, 2, 32, 416)\nwnd(0, 1, 960, 170)\nwnd(0, 4, 40, 62, 8, 0, 3, 38)\n"
        "bgon(\"a\", 0, 0)\nud(0)\nbgmon(\"one\")\nmemo(\"一日目\")\nはじめの頁。\n\n"
        "bgon(\"b\", 0, 0)\nud(0)\nbgmon(\"two\")\nmemo(\"二日目\")\nつぎの頁。\n\n");
    ASSERT_EQ(g_App.Init(), 1);
    m_pCore = g_App.m_pQelBase;
  }

  // Runs the main loop's passes until `done` answers true.
  bool RunUntil(const std::function<bool()>& done) {
    for (int pass = 0; pass < 100000; ++pass) {
      if (done()) return true;
      if (!m_pCore->PumpOnce()) return false;
      m_pCore->DispatchInput();
      m_pCore->StepFrame();
    }
    return done();
  }
  bool RunToPagePrompt() {
    return RunUntil([] { return g_nPending == PND_FPROMPT && g_EffectQueue[0].nCode != 80; });
  }

  static uint32_t FrontPixel(int x, int y) {
    const uint8_t* p = g_pVsFrontBits + (size_t(y) * kVsWidth + x) * 4;
    return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
  }
  std::string Title() { return plat::SjisToUtf8(Platform().WindowTitle(Platform().MainWindow())); }
  static std::string Music() { return g_Sound.m_aChannel[kChannelBgm].m_szName; }

  CQelBase* m_pCore = nullptr;
};

TEST_F(QuickSaveTest, QuickLoadResumesTheQuickSavedLine) {
  ASSERT_TRUE(RunToPagePrompt());
  const int line = g_ScriptRoot.m_nLine;
  const uint32_t picture = FrontPixel(10, 10);
  const std::vector<uint8_t> front(g_pVsFrontBits, g_pVsFrontBits + kVsWidth * kVsHeight * 4);
  const std::string music = Music(), title = Title();
  EXPECT_EQ(title, "Yorvane － 一日目");
  ASSERT_FALSE(music.empty());

  // Neither acts while it is switched off.
  m_pCore->m_bSaveEnabled = m_pCore->m_bLoadEnabled = 0;
  m_pCore->QuickSave();
  EXPECT_TRUE(ReadFile("save/file101.dat").empty());
  EXPECT_EQ(m_pCore->QuickLoad(), 0);
  m_pCore->m_bSaveEnabled = m_pCore->m_bLoadEnabled = 1;

  m_pCore->QuickSave();
  EXPECT_EQ(m_pCore->m_SaveMode.m_nResult, 101);
  EXPECT_TRUE(Platform().Boxes().empty());
  // The thumbnail: 512 x 300 averages of 2 x 2 pixels, top row first.
  const std::vector<uint8_t> thumbnail = ReadFile("save/file101c.dat");
  ASSERT_EQ(thumbnail.size(), 614400u);
  for (auto [tx, ty] : {std::pair{0, 0}, std::pair{255, 10}, std::pair{511, 299}}) {
    for (int k = 0; k < 3; ++k) {
      int sum = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) sum += front[(size_t(2 * ty + dy) * kVsWidth + 2 * tx + dx) * 4 + k];
      EXPECT_EQ(thumbnail[(size_t(ty) * 512 + tx) * 4 + k], sum >> 2) << tx << "," << ty << " byte " << k;
    }
  }

  MsgOnClick(1);
  ASSERT_TRUE(RunToPagePrompt());
  ASSERT_NE(g_ScriptRoot.m_nLine, line);
  ASSERT_NE(FrontPixel(10, 10), picture);
  ASSERT_NE(Music(), music);
  ASSERT_EQ(Title(), "Yorvane － 二日目");

  // The game's own box has no pictures here: the system box asks.
  Platform().ExpectBox(IDOK);
  EXPECT_EQ(m_pCore->QuickLoad(), 1);
  ASSERT_EQ(Platform().Boxes().size(), 1u);
  EXPECT_EQ(plat::SjisToUtf8(Platform().Boxes()[0].text), "ロードします。よろしいですか？");
  ASSERT_TRUE(RunToPagePrompt());
  EXPECT_EQ(g_ScriptRoot.m_nLine, line);
  EXPECT_EQ(FrontPixel(10, 10), picture);
  EXPECT_EQ(Music(), music);
  EXPECT_EQ(Title(), title);

  // The story goes on from there as it did.
  MsgOnClick(1);
  ASSERT_TRUE(RunToPagePrompt());
  EXPECT_EQ(Title(), "Yorvane － 二日目");
  EXPECT_EQ(Platform().Boxes().size(), 1u);
}

}  // namespace
