// The ending list: its rows by the global flags, how it is left, and its
// fades.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/text/anti_font.h"
#include "platform/files/file.h"
#include "scenario/saved/global_vars.h"
#include "screens/ending_mode.h"
#include "tests/screens/screen_fixture.h"

namespace {

constexpr Bgr kPaper{230, 240, 250};

class EndingTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    WriteFile("grp/endm_bk.bmp", SolidBmp(1024, 600, kPaper));
    VarListFree(&g_pGlobalVarList);
  }
  void TearDown() override {
    VarListFree(&g_pGlobalVarList);
    ScreenTest::TearDown();
  }
  static void SetInt(const char* name, int32_t value) { VarListAppend(name, &g_pGlobalVarList, VT_INT, &value); }

  // The list as it stands once shown; then decide leaves it. `expected`
  // gets the rows as they should read: each text drawn over the paper with
  // the screen's font, 4 pixels into its row.
  std::vector<uint8_t> ShownList(const std::vector<const char8_t*>& texts = {},
                                 std::vector<uint8_t>* expected = nullptr) {
    std::vector<uint8_t> list;
    const uint32_t t0 = Platform().Now();
    Platform().At(t0 + 400, [&] {
      list.assign(g_pVsFrontBits, g_pVsFrontBits + kVsWidth * kVsHeight * 4);
      if (!expected) return;
      expected->assign(size_t(kVsWidth) * kVsHeight * 4, 0);
      for (size_t i = 0; i < expected->size(); i += 4)
        (*expected)[i] = kPaper.b, (*expected)[i + 1] = kPaper.g, (*expected)[i + 2] = kPaper.r;
      for (size_t row = 0; row < texts.size(); ++row) {
        const ControlRow& r = g_EndingRows[row];
        const std::string text = Sjis(texts[row]);
        g_AntiFont.DrawText(r.x + 4, text.c_str(), expected->data(), 0, r.y + 4, int(text.size()));
      }
    });
    KeyAt(t0 + 500, kDikReturn);
    m_pCore->RunEndMode();
    return list;
  }
  // The colours of a row's text area (its rectangle inside the lines).
  static std::vector<uint8_t> Row(const std::vector<uint8_t>& list, int row) {
    const ControlRow& r = g_EndingRows[row];
    std::vector<uint8_t> out;
    for (int y = r.y + 1; y < r.y + r.h; ++y)
      for (int x = r.x + 1; x < r.x + 320; ++x) {
        const uint8_t* p = &list[(size_t(y) * kVsWidth + x) * 4];
        out.insert(out.end(), p, p + 3);
      }
    return out;
  }
  static bool HasInk(const std::vector<uint8_t>& row) {
    for (size_t i = 0; i < row.size(); i += 3)
      if (Bgr{row[i], row[i + 1], row[i + 2]} != kPaper) return true;
    return false;
  }
};

TEST_F(EndingTest, EachRowShowsItsTitleOnlyWhenItsFlagIsTheInteger1) {
  constexpr const char8_t* kUnknown = u8"　Unknown";
  constexpr const char8_t* kHeading = u8"エンディング情報画面";
  std::vector<uint8_t> expected;
  const std::vector<uint8_t> none =
      ShownList({kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kHeading}, &expected);
  ASSERT_FALSE(none.empty());
  for (int row = 0; row < 6; ++row) EXPECT_EQ(Row(none, row), Row(expected, row)) << row;
  // Five rows of "　Unknown" under a heading of its own.
  for (int row = 0; row < 6; ++row) EXPECT_TRUE(HasInk(Row(none, row))) << row;
  for (int row = 1; row < 5; ++row) EXPECT_EQ(Row(none, row), Row(none, 0)) << row;
  EXPECT_NE(Row(none, 5), Row(none, 0));
  // The lines left of and under each row are black.
  const ControlRow& r = g_EndingRows[2];
  const uint8_t* left = &none[(size_t(r.y + 3) * kVsWidth + r.x) * 4];
  const uint8_t* under = &none[(size_t(r.y + r.h) * kVsWidth + r.x + 100) * 4];
  EXPECT_EQ((Bgr{left[0], left[1], left[2]}), (Bgr{0, 0, 0}));
  EXPECT_EQ((Bgr{under[0], under[1], under[2]}), (Bgr{0, 0, 0}));

  SetInt("end01", 1);
  SetInt("END05", 1);  // the case of the letters does not matter
  SetInt("end02", 2);
  const char text[] = "1";
  VarListAppend("end03", &g_pGlobalVarList, VT_STRING, text);
  SetInt("end04", 0);
  const std::vector<uint8_t> some =
      ShownList({u8" 灯台守エンド", kUnknown, kUnknown, kUnknown, u8" ノーマルエンド", kHeading}, &expected);
  for (int row = 0; row < 6; ++row) EXPECT_EQ(Row(some, row), Row(expected, row)) << row;
  EXPECT_NE(Row(some, 0), Row(none, 0));
  EXPECT_NE(Row(some, 4), Row(none, 4));
  EXPECT_NE(Row(some, 4), Row(some, 0));
  for (int row : {1, 2, 3}) EXPECT_EQ(Row(some, row), Row(none, row)) << row;
  EXPECT_EQ(Row(some, 5), Row(none, 5));
}

TEST_F(EndingTest, DecideAndCancelLeaveAlikeAndTheirReleaseIsWaitedFor) {
  struct Case {
    bool mouse;
    int which;  // key or button
  } cases[] = {{false, kDikReturn}, {false, kDikSpace}, {true, 0}, {true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.which);
    FillFront(kGame);
    Watch({POINT{700, 500}});
    const uint32_t t0 = Platform().Now();
    // Held for a second: the list has gone when it is released, and the
    // screen is still waiting for that.
    if (c.mouse)
      ClickAt(t0 + 400, 700, 500, c.which, 1000);
    else
      KeyAt(t0 + 400, uint8_t(c.which), 1000);
    m_pCore->RunEndMode();
    EXPECT_GE(Platform().Now(), t0 + 1400);
    EXPECT_EQ(m_pCore->m_EndMode.m_nResult, 0);
    EXPECT_EQ(Front(700, 500), kGame);
    // Out of the game, to the list, out of the list, back to the game.
    std::vector<Bgr> seen;
    for (const SampleRow& s : Changes(0)) seen.push_back(s.at[0]);
    std::vector<Bgr> expected = {kGame};
    for (int a = 224; a >= 32; a -= 32) expected.push_back(Scale(a, kGame));
    expected.push_back(Bgr{});
    for (int a = 32; a <= 224; a += 32) expected.push_back(Scale(a, kPaper));
    expected.push_back(kPaper);
    for (int a = 224; a >= 32; a -= 32) expected.push_back(Scale(a, kPaper));
    expected.push_back(Bgr{});
    for (int a = 32; a <= 224; a += 32) expected.push_back(Scale(a, kGame));
    expected.push_back(kGame);
    EXPECT_EQ(seen, expected);
  }
}

TEST_F(EndingTest, WithTheEffectsOffTheListComesAndGoesAtOnce) {
  g_bEffectsOff = 1;
  Watch({POINT{700, 500}});
  const uint32_t t0 = Platform().Now();
  KeyAt(t0 + 300, kDikSpace);
  m_pCore->RunEndMode();
  std::vector<Bgr> seen;
  for (const SampleRow& s : Changes(0)) seen.push_back(s.at[0]);
  EXPECT_EQ(seen, (std::vector<Bgr>{kGame, Bgr{}, kPaper, Bgr{}, kGame}));
  EXPECT_LE(Platform().Now(), t0 + 360);
}

TEST_F(EndingTest, WithoutItsBackgroundTheListDoesNotShowAndTheGameStays) {
  // Of another size than the picture, then missing.
  WriteFile("grp/endm_bk.bmp", SolidBmp(640, 480, kPaper));
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const uint32_t t0 = Platform().Now();
    m_pCore->RunEndMode();
    EXPECT_LE(Platform().Now(), t0 + 5);
    EXPECT_EQ(m_pCore->m_EndMode.m_nResult, -1);
    EXPECT_EQ(Front(700, 500), kGame);
    plat::RemoveFile(PathOf("grp/endm_bk.bmp"));
  }
}

}  // namespace
