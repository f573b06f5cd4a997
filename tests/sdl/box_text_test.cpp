// The text of the real message box, laid out so that the box stays on the
// screen: long lines broken, many lines cut to their first and last.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/box_text.h"

namespace {

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(BoxTextTest, LongLinesBreakAfterASeparatorOrAtTheWidth) {
  struct Case {
    std::string text, laid;
  };
  const Case cases[] = {
      {"short\nlines stay", "short\nlines stay"},
      {"", ""},
      {"0123456789", "0123456789"},  // exactly the width
      {"0123456789ab", "0123456789\nab"},
      {"ab/cdefghijkl/mn", "ab/cdefghi\njkl/mn"},   // the separator too early: at the width
      {"abcdef/ghijkl", "abcdef/\nghijkl"},         // after the last separator of the second half
      {"abc def ghi jkl", "abc def \nghi jkl"},
      // Five characters of two columns fill a line of ten.
      {U8(u8"あいうえおかきくけこ"), U8(u8"あいうえお\nかきくけこ")},
      {U8(u8"ab「パス」"), U8(u8"ab「パス」")},
      {U8(u8"abcdefghiあ"), U8(u8"abcdefghi\nあ")},  // a wide character never straddles the edge
  };
  for (const Case& c : cases) EXPECT_EQ(plat::FitBoxText(c.text, 10, 20), c.laid) << c.text;
}

TEST(BoxTextTest, TooManyLinesKeepTheFirstAndTheLast) {
  std::string text;
  for (int i = 0; i < 9; ++i) text += (i ? "\n" : "") + std::to_string(i);
  EXPECT_EQ(plat::FitBoxText(text, 10, 9), text);
  EXPECT_EQ(plat::FitBoxText(text, 10, 5), Lines({"0", "1", U8(u8"…"), "7", "8"}));
  EXPECT_EQ(plat::FitBoxText(text, 10, 6), Lines({"0", "1", "2", U8(u8"…"), "7", "8"}));
}

// The "path too long" box of a 4 KB path: at most 20 lines of at most 72
// columns, beginning with its first words and ending with the file's name.
TEST(BoxTextTest, AFourKilobytePathFitsTheBox) {
  std::string path = "/";
  while (path.size() < 4080) path += std::string(100, 'd') + "/";
  path += "GRP.AOS";
  const std::string text = U8(u8"パスが長すぎます\n「 ") + path + U8(u8" 」");
  const std::string laid = plat::FitBoxText(text);
  size_t lines = 1, width = 0, widest = 0;
  for (size_t i = 0; i < laid.size(); ++i) {
    if (laid[i] == '\n') {
      ++lines;
      width = 0;
      continue;
    }
    const auto byte = static_cast<unsigned char>(laid[i]);
    if (byte < 0x80) ++width;
    else if (byte >= 0xC0) width += 2;
    widest = std::max(widest, width);
  }
  EXPECT_EQ(lines, 20u);
  EXPECT_LE(widest, 72u);
  EXPECT_EQ(laid.rfind(U8(u8"パスが長すぎます\n「 /ddd"), 0), 0u);
  EXPECT_NE(laid.find(U8(u8"\n…\n")), std::string::npos);
  EXPECT_EQ(laid.substr(laid.size() - std::string("GRP.AOS").size() - U8(u8" 」").size()), "GRP.AOS" + U8(u8" 」"));
}

}  // namespace
