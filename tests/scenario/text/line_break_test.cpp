/*
 * Checks the line-breaking helpers, which work on Shift-JIS text. It covers the three
 * character-class predicates, WrapsBefore (whether the next glyph must go to a new line, given the
 * current column, the glyphs per line and the text still to come), and BreakLineIfNeeded (which
 * moves a message window's cursor). Test texts are written in UTF-8 and converted by S first. The
 * window test sets the global font size and puts it back at its end.
 */
#include "scenario/text/line_break.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/text/sjis.h"
#include "scenario/window/message_window.h"
#include "scenario/saved/settings.h"

namespace {

// Converts a UTF-8 literal to the Shift-JIS bytes the helpers read, so the cases can stay
// readable.
std::string S(const char8_t* utf8) { return plat::Utf8ToSjis(reinterpret_cast<const char*>(utf8)); }

// Each code is checked against all three predicates. Neighbouring codes with different answers,
// such as 0x8150 and 0x8151, fix the ends of each accepted range.
TEST(LineBreakTest, CharacterClasses) {
  struct Case {
    uint16_t code;
    bool closing, opening, small;
  } cases[] = {
      {0x8100, false, false, false}, {0x8101, true, false, false},  {0x8142, true, false, false},  // 。
      {0x814F, true, false, false},  {0x8150, true, false, false},  {0x8151, false, false, false},
      {0x8158, true, false, true},   {0x815B, false, false, true},   {0x8163, false, false, true},   // 々 ー …
      {0x8164, true, false, false},  {0x8165, false, true, false},  {0x8169, false, true, false},   // （
      {0x816A, true, false, false},  {0x8175, false, true, false},  {0x8176, true, false, false},   // ） 「 」
      {0x817A, true, false, false},  {0x817B, false, true, false},  {0x817C, false, false, false},
      {0x829E, false, false, false}, {0x829F, false, false, true},  {0x82A0, false, false, false},  // ぁ あ
      {0x82A7, false, false, true},  {0x82A9, false, false, false}, {0x82C1, false, false, true},   // っ
      {0x82E1, false, false, true},  {0x82E2, false, false, false}, {0x82E3, false, false, true},
      {0x82E5, false, false, true},  {0x82EC, false, false, true},  {0x82ED, false, false, false},
      {0x8340, false, false, true},  {0x8341, false, false, false}, {0x8348, false, false, true},   // ァ ア ォ
      {0x834A, false, false, false}, {0x8362, false, false, true},  {0x8383, false, false, true},   // ッ ャ
      {0x8384, false, false, false}, {0x8387, false, false, true},  {0x838E, false, false, true},
      {0x8395, false, false, true},  {0x8396, false, false, true},  {0x8397, false, false, false},
  };
  for (const Case& c : cases) {
    // Traces the code in hex so a failing case names its character.
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    EXPECT_EQ(IsClosingMark(c.code), c.closing);
    EXPECT_EQ(IsOpeningBracket(c.code), c.opening);
    EXPECT_EQ(IsSmallMark(c.code), c.small);
  }
}

// With five glyphs per line, column 5 before "あ" wraps, but before "。" it does not: one closing
// mark may hang past the end. At column 6 that mark wraps. Line escapes and empty text never wrap,
// even at column 9. "@1" at column 5 stays, while "\1" at column 5 wraps.
TEST(LineBreakTest, WrapsBeforeTheNextGlyph) {
  constexpr int kPerLine = 5;
  struct Case {
    int column;
    const char8_t* next;
    bool wraps;
  } cases[] = {
      {3, u8"あ", false},     {4, u8"あ", false},  {5, u8"あ", true},     {6, u8"あ", true},
      {4, u8"「あ", true},    {3, u8"「あ", false}, {5, u8"「あ", true},    // a bracket never ends a line
      {5, u8"。", false},     {5, u8"」", false},  {6, u8"。", true},     // one mark hangs, no second
      {5, u8"ーあ", false},   {5, u8"ー」", true}, {5, u8"ー", false},    // a small mark goes down with a closing one
      {5, u8"っ」", true},    {5, u8"ャ。", true}, {6, u8"ーあ", true},
      {5, u8"々」", false},   {5, u8"々あ", false}, {6, u8"々」", true},  // 々 closes: it hangs whatever follows
      {5, u8"ー\\n", false},  {6, u8"ー\\n", false},
      {5, u8"\\n", false},    {5, u8"\\N", false}, {9, u8"\\n", false},
      {5, u8"", false},       {9, u8"", false},
      {5, u8"@1", false},     {6, u8"@1", true},   {5, u8"\\1", true},
      {5, u8"A", true},       {5, u8"AB", true},
  };
  for (const Case& c : cases) {
    // The converted text is held in a local so that its c_str() stays valid for the call.
    const std::string next = S(c.next);
    SCOPED_TRACE(testing::Message() << c.column << " " << reinterpret_cast<const char*>(c.next));
    EXPECT_EQ(WrapsBefore(c.column, kPerLine, next.c_str()), c.wraps);
  }
}

// The step is font size 20 plus line gap 4, which is 24. From Y 6 the breaks land at 30 and then
// 54. The third break passes the three lines of the page and returns to the origin Y of 6. X
// always returns to origin 8, and m_nLine counts modulo 3 from the zeroed window.
TEST(LineBreakTest, WrapGoesDownAndBackToTheTopOfThePage) {
  const int oldSize = g_nFontSize;
  g_nFontSize = 20;
  CMsgWindow w{};
  w.m_nOriginX = 8;
  w.m_nOriginY = 6;
  w.m_nLineGap = 4;
  w.m_nCharsPerLine = 5;
  w.m_nLinesPerPage = 3;
  w.m_nCursorX = 120;
  w.m_nCursorY = 6;
  w.m_nColumn = 5;
  const int expectedY[] = {30, 54, 6, 30};  // the fourth line is the first again
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(BreakLineIfNeeded(&w, "A"));
    EXPECT_EQ(w.m_nCursorX, 8);
    EXPECT_EQ(w.m_nCursorY, expectedY[i]);
    EXPECT_EQ(w.m_nColumn, 0);
    EXPECT_EQ(w.m_nLine, (i + 1) % 3);
    // Sets the column full again so that each pass forces another break.
    w.m_nColumn = 5;
  }
  // A column short of the line end must not break, and must leave the column as it was.
  w.m_nColumn = 2;
  EXPECT_FALSE(BreakLineIfNeeded(&w, "A"));
  EXPECT_EQ(w.m_nColumn, 2);
  g_nFontSize = oldSize;
}

}  // namespace
