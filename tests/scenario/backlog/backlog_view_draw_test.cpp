// The backlog page: the scene darkened under it, entries in the colours of
// their voice and of the cursor, names inline, line steps by text mode, and
// the view's buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "scenario/backlog/backlog_list.h"
#include "scenario/backlog/backlog_page.h"
#include "tests/scenario/window_draw_fixture.h"

namespace {

constexpr uint32_t kFront = 0x111111;
constexpr COLORREF kNoVoice = 0xFFFF00, kVoice = 0x00FF00, kPointed = 0x00FFFF;
// The view's text grid: origin (30, 24), font 20 with gaps 0 and 3.
constexpr int kBx = 30, kBy = 24, kBAdvance = 20, kBStep = 23;

class BacklogViewDrawTest : public WindowDrawTest {
 protected:
  void SetUp() override {
    WindowDrawTest::SetUp();
    m_pOldView = g_pBacklogWnd;
    std::copy(std::begin(g_apBacklogBtn), std::end(g_apBacklogBtn), m_apOldButtons);
    std::fill(std::begin(g_apBacklogBtn), std::end(g_apBacklogBtn), nullptr);
    m_View.m_nW = kVsWidth;
    m_View.m_nH = kVsHeight;
    m_View.m_nDarkenPercent = 32;
    m_View.m_nOriginX = kBx;
    m_View.m_nOriginY = kBy;
    m_View.m_nLineGap = 3;
    m_View.m_nCharsPerLine = 24;
    m_View.m_nLinesPerPage = 20;
    m_View.m_nInnerX = 20;
    m_View.m_nInnerY = 10;
    m_View.m_nInnerW = 900;
    m_View.m_nInnerH = 500;
    g_pBacklogWnd = &m_View;
    g_nPending = PND_BACKLOG;
    Fill(g_pVsFront, kFront);
    Fill(g_pVsScene, 0xC8C8C8);
  }
  void TearDown() override {
    g_pBacklogPage = nullptr;
    VarListFree(&g_pBacklogList);
    g_pBacklogWnd = m_pOldView;
    std::copy(std::begin(m_apOldButtons), std::end(m_apOldButtons), g_apBacklogBtn);
    WindowDrawTest::TearDown();
  }
  CVarNode* AddEntry(const char8_t* utf8, int mode, const char* voice = "", RECT rect = {}) {
    CBacklogEntry header{};
    header.x0 = rect.left;
    header.y0 = rect.top;
    header.x1 = rect.right;
    header.y1 = rect.bottom;
    header.nTextMode = mode;
    std::snprintf(header.szVoice, sizeof header.szVoice, "%s", voice);
    char name[16];
    std::snprintf(name, sizeof name, "%d", ++m_nSeq);
    CVarNode* node = VarListAppend(name, &g_pBacklogList, VT_BACKLOG, S(utf8).c_str(), &header);
    if (!g_pBacklogPage) g_pBacklogPage = node;
    return node;
  }

  CMsgWindow m_View{};
  int m_nSeq = 0;

 private:
  CMsgWindow* m_pOldView = nullptr;
  CButton* m_apOldButtons[kBacklogButtons] = {};
};

TEST_F(BacklogViewDrawTest, InnerRectDarkenedTowardTheColour) {
  struct Case {
    uint8_t r, g, b;
    int8_t percent;
    uint32_t result;  // of a scene of 200, 200, 200
  } cases[] = {
      {0, 0, 0, 32, 0x777777},       // each channel loses 81
      {255, 0, 100, 50, 0xC8497B},   // 0, -127, -77
      {0, 0, 0, -10, 0xE1E1E1},      // a negative percentage brightens: +25
      {0, 0, 0, 100, 0x000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.percent));
    m_View.m_abDarken[0] = c.r;
    m_View.m_abDarken[1] = c.g;
    m_View.m_abDarken[2] = c.b;
    m_View.m_nDarkenPercent = c.percent;
    Fill(g_pVsFront, kFront);
    Picture expected = Snapshot(g_pVsFront);
    expected.Paint(20, 10, 900, 500, c.result);
    DrawBacklogView();
    EXPECT_EQ(Differences(g_pVsFront, expected), "");
    EXPECT_EQ(m_View.m_nShown, 1);
  }
}

// The start-up record sets no inner rectangle: the whole picture is darkened
// from the scene, so that nothing of the picture or of an earlier page is left.
TEST_F(BacklogViewDrawTest, WithoutAnInnerRectTheWholePictureIsDarkened) {
  struct Case {
    int16_t w, h;
  } cases[] = {{0, 0}, {0, 500}, {900, 0}, {-5, 500}};
  m_View.m_nX = 40;
  m_View.m_nY = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    m_View.m_nInnerW = c.w;
    m_View.m_nInnerH = c.h;
    Fill(g_pVsFront, kFront);
    Picture expected = Snapshot(g_pVsFront);
    expected.Paint(0, 0, kVsWidth, kVsHeight, 0x777777);
    DrawBacklogView();
    EXPECT_EQ(Differences(g_pVsFront, expected), "");
  }
}

TEST_F(BacklogViewDrawTest, EntryColoursByVoiceAndCursor) {
  const RECT second{kBx, kBy + 2 * kBStep, kBx + 480, kBy + 3 * kBStep};
  AddEntry(u8"あ", 0);
  AddEntry(u8"い", 0, "v001", second);
  AddEntry(u8"う\\f", 0, "v002", RECT{kBx, kBy + 4 * kBStep, kBx + 480, kBy + 5 * kBStep});
  AddEntry(u8"え", 0);  // on the next page
  struct Case {
    POINT cursor;
    COLORREF second, third;
    int hovered;
  } cases[] = {
      {{kBx + 10, kBy + 2 * kBStep + 5}, kPointed, kVoice, 1},
      {{kBx, kBy + 2 * kBStep + 5}, kVoice, kVoice, -1},  // on the edge: not inside
      {{kBx + 10, kBy + 3 * kBStep}, kVoice, kVoice, -1},
      {{kBx + 10, kBy + 4 * kBStep + 1}, kVoice, kPointed, 2},
      {{kBx + 10, kBy + 5}, kVoice, kVoice, -1},  // the entry without voice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cursor.x << "," << c.cursor.y);
    CursorAt(c.cursor.x, c.cursor.y);
    m_Log.clear();
    DrawBacklogView();
    // Two line steps after each entry of text mode 0.
    EXPECT_EQ(m_Log, Join({Row(u8"あ", kBx, kBy, kNoVoice, kBAdvance), Row(u8"い", kBx, kBy + 2 * kBStep, c.second),
                           Row(u8"う", kBx, kBy + 4 * kBStep, c.third)}));
    EXPECT_EQ(g_nBacklogHoverLine, c.hovered);
    EXPECT_EQ(g_crText, kText);
  }
}

// In text mode 2 entries run on; a line ends after one unless it ended
// without prompt. A name goes inline with its text on the next line.
TEST_F(BacklogViewDrawTest, AccumulatedEntriesAndNames) {
  AddEntry(u8"[ナ]あ", 2);
  AddEntry(u8"い\\i", 2);
  AddEntry(u8"う", 2);
  DrawBacklogView();
  EXPECT_EQ(m_Log, Join({Row(u8"【ナ】", kBx, kBy, kNoVoice, kBAdvance), Row(u8"あ", kBx, kBy + kBStep, kNoVoice),
                         Row(u8"い", kBx, kBy + 2 * kBStep, kNoVoice),
                         Row(u8"う", kBx + kBAdvance, kBy + 2 * kBStep, kNoVoice)}));
}

TEST_F(BacklogViewDrawTest, NothingWithoutAPage) {
  AddEntry(u8"あ", 0);
  g_pBacklogPage = nullptr;
  DrawBacklogView();
  EXPECT_TRUE(m_Log.empty());
}

TEST_F(BacklogViewDrawTest, ButtonsWithAnImageInTheirState) {
  CButton buttons[3] = {};
  MakeStill(&buttons[0], "prev", 24, 950, 100, 40, 20, {0x0000AA, 0x00AA00, 0xAA0000});
  MakeStill(&buttons[1], "next", 24, 950, 200, 40, 20, {0x0000AA, 0x00AA00, 0xAA0000});
  buttons[1].m_nCel = 1;
  buttons[2].m_nX = 950;  // no image: not drawn
  buttons[2].m_nY = 300;
  g_apBacklogBtn[0] = &buttons[0];
  g_apBacklogBtn[1] = &buttons[1];
  g_apBacklogBtn[2] = &buttons[2];
  DrawBacklogView();
  EXPECT_EQ(PixelAt(g_pVsFront, 960, 110), 0x0000AAu);
  EXPECT_EQ(PixelAt(g_pVsFront, 960, 210), 0x00AA00u);
  EXPECT_EQ(PixelAt(g_pVsFront, 960, 310), kFront);
}

}  // namespace
