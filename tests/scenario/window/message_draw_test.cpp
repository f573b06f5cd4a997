// Glyphs of a message (colours, shadow) and the speaker's name inline and on
// the name plate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "graphics/text/anti_font.h"
#include "graphics/image/bitmap_loaders.h"
#include "graphics/screen/draw_rect.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/text/gdi_text.h"
#include "scenario/backlog/backlog_list.h"
#include "scenario/backlog/backlog_page.h"
#include "scenario/message/choice.h"
#include "scenario/saved/read_marks.h"
#include "scenario/script/script_context.h"
#include "scenario/text/text_buffer.h"
#include "scenario/text/typewriter.h"
#include "tests/scenario/window_draw_fixture.h"

namespace {

constexpr COLORREF kReadColour = 0xE4F6B4;
constexpr char kSquare[] = "\x81\xA1";  // a full-width square: solid ink

class MessageDrawTest : public WindowDrawTest {
 protected:
  bool HaveFont() {
    VsCreateFont(g_pVsFront, S(u8"ＭＳ ゴシック").c_str(), g_nFontSize);
    return g_pVsFront->m_hFont != nullptr;
  }
  // The plate picture the core would have loaded.
  void SetPlate(int w, int h) {
    m_Plate.pPicture.reset(new CBuffer);
    m_Plate.pPicture->Create(CBuffer::kModeHeap, w, h);
    m_Core.m_pNameWnd = &m_Plate;
  }
  void TearDown() override {
    m_Core.m_pNameWnd = nullptr;
    WindowDrawTest::TearDown();
  }
  NameWindowRecord m_Plate;
};

TEST_F(MessageDrawTest, GlyphColourByWaitStateAndReadMark) {
  struct Case {
    uint32_t pending;
    int readColour;
    bool lineRead;
    COLORREF colour;
  } cases[] = {
      {0, 1, true, kReadColour},
      {PND_PROMPT, 1, true, kReadColour},
      {0, 1, false, kText},
      {0, 0, true, kText},
      {PND_SLCT, 1, true, kText},     // choices take the text colour
      {PND_BACKLOG, 1, true, kText},  // so does the backlog view
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pending << " " << c.readColour << " " << c.lineRead);
    g_ScriptRoot.m_nLine = 10;
    MarkRead();
    g_ScriptRoot.m_nLine = c.lineRead ? 9 : 10;
    g_nPending = c.pending;
    m_Core.m_bReadColour = c.readColour;
    m_Log.clear();
    DrawGlyphAt(50, 60, kSquare);
    EXPECT_EQ(m_Log, (std::vector<DrawnGlyph>{{0x81A1, 50, 60, c.colour}}));
  }
}

TEST_F(MessageDrawTest, WindowGlyphGoesToTheTextCursor) {
  m_Window.m_nCursorX = 30;
  m_Window.m_nCursorY = 48;
  DrawWindowGlyph(&m_Window, kSquare);
  EXPECT_EQ(m_Log, (std::vector<DrawnGlyph>{{0x81A1, kX + 30, kY + 48, kText}}));
}

// The shadow lies under the glyph, moved by its offset, in its own colour,
// and is not told as a glyph.
TEST_F(MessageDrawTest, ShadowAtTheOffsetUnderTheGlyph) {
  if (!HaveFont()) GTEST_SKIP() << "no Japanese face installed";
  constexpr int kAt = 200, kShift = 4;
  constexpr COLORREF kColour = 0x00FF00, kShadow = 0xFF0000;
  // The glyph alone at a point in a colour, on black.
  const auto alone = [&](int at, COLORREF colour) {
    g_crShadow = 0;
    g_crText = colour;
    Fill(g_pVsFront, 0);
    DrawGlyphAt(at, at, kSquare);
    return Snapshot(g_pVsFront);
  };
  for (int antiAlias : {1, 0}) {
    SCOPED_TRACE(antiAlias);
    g_bAntiAlias = antiAlias;
    const Picture glyph = alone(kAt, kColour);
    const Picture shadow = alone(kAt + kShift, kShadow);
    // Fully inked pixels of the glyph have its most frequent colour.
    std::map<uint32_t, int> counts;
    for (uint32_t px : glyph.px)
      if (px != 0) ++counts[px];
    ASSERT_FALSE(counts.empty());
    const uint32_t ink =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;

    Fill(g_pVsFront, 0);
    g_crText = kColour;
    g_crShadow = uint32_t{kShift} << 24 | kShadow;
    m_Log.clear();
    DrawGlyphAt(kAt, kAt, kSquare);
    EXPECT_EQ(m_Log, (std::vector<DrawnGlyph>{{0x81A1, kAt, kAt, kColour}}));
    int inked = 0, shadowed = 0;
    for (size_t i = 0; i < glyph.px.size(); ++i) {
      const int x = static_cast<int>(i % kVsWidth), y = static_cast<int>(i / kVsWidth);
      if (glyph.px[i] == ink) {
        ++inked;
        EXPECT_EQ(PixelAt(g_pVsFront, x, y), ink) << x << "," << y;
      } else if (glyph.px[i] == 0) {
        if (shadow.px[i] != 0) ++shadowed;
        EXPECT_EQ(PixelAt(g_pVsFront, x, y), shadow.px[i]) << x << "," << y;
      }
    }
    EXPECT_GT(inked, 100);
    EXPECT_GT(shadowed, 2 * kShift * 10);
  }
}

// Letters, digits and half-width kana are one-byte characters: the glyph of
// two such bytes shows the first, with ink, on every way text is drawn. The
// same text in blanks draws no ink; a glyph's cell must differ from it.
TEST_F(MessageDrawTest, OneByteCharactersLeaveInkOnEveryPath) {
  if (!HaveFont()) GTEST_SKIP() << "no Japanese face installed";
  CMsgWindow view{};
  view.m_nW = kVsWidth;
  view.m_nH = kVsHeight;
  view.m_nOriginX = 30;
  view.m_nOriginY = 24;
  view.m_nCharsPerLine = 24;
  view.m_nLinesPerPage = 20;
  CMsgWindow* const oldView = g_pBacklogWnd;
  const int oldSpeed = g_nTextSpeed, oldSkip = g_nSkipState;
  const auto typewriter = [&](const std::string& text) {
    std::memset(g_pTextBuf, 0, kTextBufSize);
    std::memcpy(g_pTextBuf, text.data(), text.size());
    g_ScriptRoot.m_pRead = g_ScriptRoot.m_pTextStart = g_pTextBuf;
    SetEffect(kEffectTypewriter, 0);
    g_nPending = PND_MSG;
    g_nSkipState = 1;
    g_nTextSpeed = 3;  // the whole text in one step
    TypeMessageText();
    g_nPending = 0;
    g_nSkipState = oldSkip;
    g_nTextSpeed = oldSpeed;
  };
  const auto choices = [&](const std::string& text) {
    g_nPending = PND_SLCT;
    CChoice& c = *g_apChoice[0];
    c.x = kOriginX, c.y = kOriginY, c.w = kAdvance * 10, c.h = kStep;
    std::snprintf(c.szText, sizeof c.szText, "%s", text.c_str());
    g_nChoiceCount = 1;
    g_nChoiceHover = -1;
    DrawChoices(&m_Window, 0);
    g_nChoiceCount = 0;
    g_nPending = 0;
  };
  const auto page = [&](const std::string& text) { DrawMessagePage(text.c_str(), 0); };
  const auto backlog = [&](const std::string& text) {
    g_pBacklogWnd = &view;
    g_nPending = PND_BACKLOG;
    CBacklogEntry header{};
    g_pBacklogPage = VarListAppend("1", &g_pBacklogList, VT_BACKLOG, text.c_str(), &header);
    DrawBacklogView();
    g_pBacklogPage = nullptr;
    VarListFree(&g_pBacklogList);
    g_nPending = 0;
    g_pBacklogWnd = oldView;
  };
  const struct {
    const char* path;
    std::function<void(const std::string&)> draw;
  } paths[] = {{"typewriter", typewriter}, {"choices", choices}, {"page redraw", page}, {"backlog", backlog}};
  const std::string kana = S(u8"ｱｲ");
  for (const auto& path : paths) {
    SCOPED_TRACE(path.path);
    // The scene with a frame drawn, then the text: every glyph in its cell.
    const auto draw = [&](const std::string& text) {
      Fill(g_pVsScene, 0x203040);
      Fill(g_pVsFront, 0x203040);
      ResetTextPosition(&m_Window);
      m_Log.clear();
      path.draw(text);
      return Snapshot(g_pVsFront);
    };
    const std::string text = "AB12" + kana;
    const Picture blank = draw(std::string(text.size(), ' '));
    const Picture inked = draw(text);
    ASSERT_EQ(m_Log.size(), 3u);
    for (const DrawnGlyph& g : m_Log) {
      SCOPED_TRACE(testing::Message() << std::hex << g.code);
      int differing = 0;
      for (int y = g.y; y < g.y + g_AntiFont.CellHeight(); ++y)
        for (int x = g.x; x < g.x + g_AntiFont.CellWidth(); ++x)
          differing += blank.px[size_t{1} * y * kVsWidth + x] != inked.px[size_t{1} * y * kVsWidth + x];
      EXPECT_GT(differing, 8);
    }
  }
}

TEST_F(MessageDrawTest, InlineNameInBracketsOnTheFirstLine) {
  m_Window.m_nCursorY = 100;  // reset to the origin
  DrawSpeakerName(S(u8"アイ").c_str(), nullptr, 1, 0);
  EXPECT_EQ(m_Log, Row(u8"【アイ】", kLeft, kTop, kText));
  EXPECT_EQ(m_Window.m_nColumn, 4);
  EXPECT_EQ(m_Window.m_nLine, 0);
}

TEST_F(MessageDrawTest, InlineNameWrapsAtTheLineEnd) {
  m_Window.m_nCharsPerLine = 3;
  m_Window.m_nCursorY = kOriginY + 2 * kStep;  // kept: no reset
  DrawSpeakerName(S(u8"アイウ").c_str(), nullptr, 0, 0);
  const int y = kTop + 2 * kStep;
  EXPECT_EQ(m_Log, Join({Row(u8"【アイ", kLeft, y, kText), Row(u8"ウ】", kLeft, y + kStep, kText)}));
}

TEST_F(MessageDrawTest, InlineNameCollectsTheFirstTextLine) {
  CDrawRect collector;
  DrawSpeakerName(S(u8"ア").c_str(), &collector, 1, 0);
  RECT source, dest;
  collector.GetAndReset(&source, &dest);
  // Advance x chars per line wide, font size + char gap high.
  EXPECT_EQ(dest.left, kLeft);
  EXPECT_EQ(dest.top, kTop);
  EXPECT_EQ(dest.right, kLeft + kAdvance * 20);
  EXPECT_EQ(dest.bottom, kTop + 20 + 2);
}

TEST_F(MessageDrawTest, NameCentredOnThePlate) {
  struct Case {
    int plateW, plateH;  // 0: no plate picture (256 x 44)
    int shadow;
    int x, y;  // of the first glyph
  } cases[] = {
      // x = window x + W/2 - advance * glyphs / 2 + 45; y = window y + 12 + H/2 - (s + font size)/2
      {0, 0, 0, kX + 128 - 22 + 45, kY + 12 + 22 - 10},
      {200, 40, 3, kX + 100 - 22 + 45, kY + 12 + 20 - 11},
      {201, 41, 0, kX + 100 - 22 + 45, kY + 12 + 20 - 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plateW);
    if (c.plateW) {
      SetPlate(c.plateW, c.plateH);
    } else {
      m_Core.m_pNameWnd = nullptr;
    }
    g_crShadow = uint32_t(c.shadow) << 24;
    ResetTextPosition(&m_Window);
    m_Window.m_nLine = 1;
    m_Window.m_nCursorY = kOriginY + kStep;  // the caller's next line
    m_Log.clear();
    CDrawRect collector;
    DrawSpeakerName(S(u8"アイ").c_str(), &collector, 0, 1);
    EXPECT_EQ(m_Log, Row(u8"アイ", c.x, c.y, kText));
    // The caller's next-line step is undone: the text keeps the first line.
    EXPECT_EQ(m_Window.m_nLine, -1);
    EXPECT_EQ(m_Window.m_nCursorY, kOriginY);
    EXPECT_EQ(m_Window.m_nCursorX, kOriginX);
    RECT source, dest;
    collector.GetAndReset(&source, &dest);
    const int w = c.plateW ? c.plateW : 256, h = c.plateH ? c.plateH : 44;
    EXPECT_EQ(dest.left, kX + 45);
    EXPECT_EQ(dest.top, kY + 9);
    EXPECT_EQ(dest.right, kX + 45 + w);
    EXPECT_EQ(dest.bottom, kY + 9 + h);
  }
}

// A lone last byte is drawn as a glyph of its own; the end is never passed.
TEST_F(MessageDrawTest, OddNameStopsAtItsEnd) {
  const std::string name = S(u8"ア") + "B";
  char buffer[8] = {};
  std::memcpy(buffer, name.data(), name.size());
  buffer[name.size() + 1] = 'X';  // stale text after the terminator
  DrawSpeakerName(buffer, nullptr, 1, 1);
  ASSERT_EQ(m_Log.size(), 2u);
  EXPECT_EQ(m_Log[1].code, 'B' << 8);
}

TEST_F(MessageDrawTest, HiddenWindowIsShownForItsName) {
  Fill(g_pVsScene, 0x123456);
  Fill(g_pVsFront, 0);
  m_Window.m_nShown = 0;
  DrawSpeakerName(S(u8"ア").c_str(), nullptr, 1, 0);
  EXPECT_EQ(m_Window.m_nShown, 1);
  EXPECT_EQ(PixelAt(g_pVsFront, kX + kW - 1, kY + kH - 1), 0x123456u) << "the window was drawn";
}

}  // namespace
