/*
 * Checks DrawTextRun, which lays out Shift-JIS text on a window. The fixture hooks g_pfnGlyphDrawn
 * and logs each glyph as a grid column and row, worked out back from its pixel position. SetUp
 * uses a 16-pixel font and a window at (50,300) with text origin (6,4). It allows four glyphs per
 * line and two lines per page. TearDown removes the hook and restores the font globals.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_window.h"
#include "scenario/saved/settings.h"

namespace {

constexpr int kAdvance = 18;  // font width 16 + char gap 2
constexpr int kStep = 20;     // font size 16 + line gap 4
// The pixel position of grid cell (0,0): the window corner plus the text origin.
constexpr int kLeft = 50 + 6, kTop = 300 + 4;

struct Glyph {
  uint16_t code;
  int column, row;
  bool operator==(const Glyph&) const = default;
};

// Lets gtest print a glyph as hex code@column,row when a comparison fails.
void PrintTo(const Glyph& g, std::ostream* os) {
  *os << std::hex << g.code << std::dec << "@" << g.column << "," << g.row;
}

// Null outside a fixture, so that glyphs drawn with no test running are dropped.
std::vector<Glyph>* s_pLog = nullptr;

// Example: x = 56 + 2 * 18 = 92 gives column 2, and y = 304 + 20 gives row 1.
void LogGlyph(uint16_t code, int x, int y, COLORREF) {
  if (s_pLog) s_pLog->push_back({code, (x - kLeft) / kAdvance, (y - kTop) / kStep});
}

std::string S(const char8_t* utf8) { return plat::Utf8ToSjis(reinterpret_cast<const char*>(utf8)); }

// Packs the first two bytes big-endian. A one-byte text gets a zero low byte.
uint16_t Code(const char8_t* utf8) {
  const std::string s = S(utf8);
  return static_cast<uint16_t>(static_cast<uint8_t>(s[0]) << 8 | (s.size() > 1 ? static_cast<uint8_t>(s[1]) : 0));
}

class TextRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_nOldWidth = g_nFontWidth;
    m_nOldSize = g_nFontSize;
    g_nFontWidth = g_nFontSize = 16;
    m_Window.m_nX = 50;
    m_Window.m_nY = 300;
    m_Window.m_nOriginX = 6;
    m_Window.m_nOriginY = 4;
    m_Window.m_nCharGap = 2;
    m_Window.m_nLineGap = 4;
    m_Window.m_nCharsPerLine = 4;
    m_Window.m_nLinesPerPage = 2;
    ResetTextPosition(&m_Window);
    s_pLog = &m_Log;
    g_pfnGlyphDrawn = LogGlyph;
  }
  void TearDown() override {
    g_pfnGlyphDrawn = nullptr;
    s_pLog = nullptr;
    g_nFontWidth = m_nOldWidth;
    g_nFontSize = m_nOldSize;
  }
  CMsgWindow m_Window{};
  std::vector<Glyph> m_Log;
  int m_nOldWidth = 0, m_nOldSize = 0;
};

// The last two cases show wrapping. "。" hangs at column 4, past the four-glyph line. A ninth glyph
// goes past the two-line page and lands back at (0,0).
TEST_F(TextRunTest, EscapesOfTheLayout) {
  struct Case {
    const char8_t* text;
    std::vector<Glyph> glyphs;
  } cases[] = {
      {u8"あい\\nう", {{Code(u8"あ"), 0, 0}, {Code(u8"い"), 1, 0}, {Code(u8"う"), 0, 1}}},
      {u8"あ@Nい", {{Code(u8"あ"), 0, 0}, {Code(u8"い"), 0, 1}}},
      {u8"\\cvoice01あ", {{Code(u8"あ"), 0, 0}}},                 // the voice name ends before a lead byte
      {u8"\\cab[x", {{0x5B78, 0, 0}}},                             // ... and before '['
      {u8"@cabcdefghijklmnopqr", {{0x7172, 0, 0}}},                // ... and after 16 bytes
      {u8"\\fあ\\pい\\iう\\Iえ\\Fお\\Pか", {{Code(u8"あ"), 0, 0}, {Code(u8"い"), 1, 0}, {Code(u8"う"), 2, 0},
                                             {Code(u8"え"), 3, 0}, {Code(u8"お"), 0, 1}, {Code(u8"か"), 1, 1}}},
      {u8"\\1@2", {{0x5C31, 0, 0}, {0x4032, 1, 0}}},               // digits: one glyph of two bytes
      {u8"\\xyあ", {{0x7879, 0, 0}, {Code(u8"あ"), 1, 0}}},         // other letters are text
      {u8"あいうえ。か", {{Code(u8"あ"), 0, 0}, {Code(u8"い"), 1, 0}, {Code(u8"う"), 2, 0},
                           {Code(u8"え"), 3, 0}, {Code(u8"。"), 4, 0}, {Code(u8"か"), 0, 1}}},
      {u8"あいうえおかきくけ", {{Code(u8"あ"), 0, 0}, {Code(u8"い"), 1, 0}, {Code(u8"う"), 2, 0},
                                 {Code(u8"え"), 3, 0}, {Code(u8"お"), 0, 1}, {Code(u8"か"), 1, 1},
                                 {Code(u8"き"), 2, 1}, {Code(u8"く"), 3, 1}, {Code(u8"け"), 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(c.text));
    // Each case starts from the origin, because DrawTextRun goes on from the window's current
    // cursor.
    ResetTextPosition(&m_Window);
    m_Log.clear();
    DrawTextRun(&m_Window, S(c.text).c_str());
    EXPECT_EQ(m_Log, c.glyphs);
  }
}

// "あい" leaves the column at 2, so "う" lands there. The cursor ends at 6 + 3 * 18 = 60.
TEST_F(TextRunTest, GoesOnFromTheCursorAndLeavesItAfterTheText) {
  DrawTextRun(&m_Window, S(u8"あい").c_str());
  DrawTextRun(&m_Window, S(u8"う").c_str());
  EXPECT_EQ(m_Log.back(), (Glyph{Code(u8"う"), 2, 0}));
  EXPECT_EQ(m_Window.m_nColumn, 3);
  EXPECT_EQ(m_Window.m_nCursorX, 6 + 3 * kAdvance);
}

// The one-byte characters pair up, "AB" as 0x4142, and the last "C" goes alone as 0x4300. "DE"
// after the terminator is never drawn.
TEST_F(TextRunTest, OddOneByteTextStopsAtItsTerminator) {
  const char text[] = "ABC\0DE";
  DrawTextRun(&m_Window, text);
  EXPECT_EQ(m_Log, (std::vector<Glyph>{{0x4142, 0, 0}, {0x4300, 1, 0}}));
}

}  // namespace
