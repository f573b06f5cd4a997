#include <string>

#include "platform/text/sjis.h"
#include "tests/support/headless_fixture.h"

namespace {

const std::string kBad = "\xEF\xBF\xBD";  // U+FFFD

TEST(Sjis, RoundTrips) {
  const struct {
    std::string sjis;
    std::string utf8;
  } cases[] = {
      {"abc 123", "abc 123"},
      {"\\~", "\\~"},  // the code page keeps ASCII's backslash and tilde
      {"\x93\xFA\x96\x7B\x8C\xEA", U8(u8"日本語")},
      {"\x83\x5C\x83\x74\x83\x67\x95\x5C\x8E\xA6\x94\x5C", U8(u8"ソフト表示能")},  // trail bytes 0x5C
      {"\xB1\xB2\xB3", U8(u8"ｱｲｳ")},  // half-width katakana
      {"\x81\x60\x87\x40", U8(u8"～①")},
      {"\x83\x66\x83\x6F\x83\x62\x83\x4F", U8(u8"デバッグ")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plat::SjisToUtf8(c.sjis), c.utf8) << c.utf8;
    EXPECT_EQ(plat::Utf8ToSjis(c.utf8), c.sjis) << c.utf8;
  }
}

TEST(Sjis, BadInputIsReplacedNotFatal) {
  const struct {
    std::string in;
    std::string out;
  } toUtf8[] = {
      {"\x93", kBad},                        // half a pair at the end
      {"ab\x93", "ab" + kBad},
      {"\x93\xFA\x96", U8(u8"日") + kBad},
      {"\x81\x20x", kBad + " x"},            // a lead byte without its second byte
      {"\xFD\xFEz", kBad + kBad + "z"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"", ""},
  };
  for (const auto& c : toUtf8) EXPECT_EQ(plat::SjisToUtf8(c.in), c.out);

  const struct {
    std::string in;
    std::string out;
  } toSjis[] = {
      {U8(u8"😀"), "?"},                  // no Shift-JIS form
      {U8(u8"a😀b"), "a?b"},
      {"\xC3", "?"},                       // cut off
      {"a\xFF" "b", "a?b"},
      {"\xE6\x97", "?"},                   // "日" cut after two of its three bytes
      {U8(u8"日") + "\xE6\x97", "\x93\xFA?"},
  };
  for (const auto& c : toSjis) EXPECT_EQ(plat::Utf8ToSjis(c.in), c.out);
}

TEST(Sjis, LongTextCrossesTheWorkBuffer) {
  std::string sjis, utf8;
  for (int i = 0; i < 3000; ++i) {
    sjis += "\x82\xA0" "a";
    utf8 += U8(u8"あ") + "a";
  }
  sjis += "\x82";
  EXPECT_EQ(plat::SjisToUtf8(sjis), utf8 + kBad);
  EXPECT_EQ(plat::Utf8ToSjis(utf8), sjis.substr(0, sjis.size() - 1));
}

}  // namespace
