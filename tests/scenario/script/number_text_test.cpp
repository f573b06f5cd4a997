/*
 * Checks the script helpers for numbers and text: integer and float parsing that returns the value
 * and also stores it through a pointer, finding a period, writing a float as Shift-JIS text with a
 * full-width period, and converting between half-width and full-width characters. Each table case
 * names its input in a failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/text/sjis.h"
#include "scenario/script/number_text.h"
#include "tests/support/headless_fixture.h"

namespace {

// A leading '-' or '~' is a prefix applied after the literal is read, and the literal clamps to
// the int32 range first. So "-2147483648" gives -INT32_MAX, while in " -2147483649" the sign
// belongs to the literal, which clamps to INT32_MIN. Reading stops at the first character that is
// not a digit.
TEST(NumberText, ParseInt) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {
      {"-0x10", -16}, {"~0", -1}, {"0x7fff", 32767}, {"0X1F", 31}, {"31", 31}, {"", 0},
      {"12ab", 12}, {"1F", 1}, {"0x", 0}, {"-", 0}, {"~0x10", -17}, {" 42", 42}, {"+7", 7},
      {"--5", 5},  // the literal's own sign, then the prefix
      {"2147483647", INT32_MAX}, {"2147483648", INT32_MAX}, {"99999999999999999999", INT32_MAX},
      {"-2147483648", -INT32_MAX},  // the digits clamp before the prefix negates
      {" -2147483649", INT32_MIN}, {"0xFFFFFFFF", INT32_MAX}, {"0x80000000", INT32_MAX},
      {"~2147483647", INT32_MIN},
  };
  for (const Case& c : cases) {
    // Starting from a value no case expects shows that each call writes its result, even the 0
    // given for unparsable text.
    int32_t stored = 12345;
    EXPECT_EQ(ParseInt(c.text, &stored), c.value) << c.text;
    EXPECT_EQ(stored, c.value) << c.text;
  }
}

// Text naming infinity or NaN reads as 0, but a finite literal past the float range gives an
// infinity of its own sign.
TEST(NumberText, ParseFloat) {
  struct Case {
    const char* text;
    float value;
  };
  const Case cases[] = {
      {"1.5", 1.5f},     {" -2.25", -2.25f}, {"+3", 3.0f},        {"1e3", 1000.0f},
      {".5", 0.5f},      {"12.5abc", 12.5f}, {"", 0.0f},          {"abc", 0.0f},
      {"inf", 0.0f},     {"nan", 0.0f},      {"0.1", 0.1f},       {"1e-400", 0.0f},
      {"3.4e38", 3.4e38f},
  };
  for (const Case& c : cases) {
    float stored = -1.0f;
    EXPECT_EQ(ParseFloat(c.text, &stored), c.value) << c.text;
    EXPECT_EQ(stored, c.value) << c.text;
  }
  EXPECT_TRUE(std::isinf(ParseFloat("1e39", nullptr)));
  EXPECT_TRUE(std::isinf(ParseFloat("-1e400", nullptr)));
  EXPECT_LT(ParseFloat("-1e400", nullptr), 0.0f);
}

TEST(NumberText, FindDot) {
  EXPECT_EQ(FindDot("1.5"), 1);
  EXPECT_EQ(FindDot("15"), -1);
  EXPECT_EQ(FindDot(".1.2"), 0);
  EXPECT_EQ(FindDot(""), -1);
}

// "．" is 0x81 0x44.
TEST(NumberText, FloatToText) {
  struct Case {
    float value;
    const char* text;
  };
  // Six fraction digits follow the period, or a single 0 when there is no fraction. A negative
  // fraction repeats the minus sign after the period, so -0.25 prints with integer part 0 and no
  // leading sign. Values past the int32 range clamp.
  const Case cases[] = {
      {12.5f, "12\x81\x44" "500000"},
      {3.0f, "3\x81\x44" "0"},
      {-1.5f, "-1\x81\x44-500000"},
      {12.05f, "12\x81\x44" "050000"},  // the fraction keeps its leading zeros
      {0.001f, "0\x81\x44" "001000"},
      {-0.25f, "0\x81\x44-250000"},
      {0.0f, "0\x81\x44" "0"},
      {1e10f, "2147483647\x81\x44" "0"},
      {-1e10f, "-2147483648\x81\x44" "0"},
      {NAN, "0\x81\x44" "0"},
  };
  for (const Case& c : cases) {
    char out[kFloatTextSize];
    FloatToText(c.value, out, sizeof out);
    EXPECT_EQ(std::string(out), c.text) << c.value;
  }
  // Four bytes keep 12, the period's first byte and the terminator.
  char small[4];
  FloatToText(12.5f, small, sizeof small);
  EXPECT_STREQ(small, "12\x81");  // cut, never past the buffer
}

// Sjis turns the UTF-8 literals into Shift-JIS, and every pair must come back exactly when
// converted both ways.
TEST(NumberText, WidthConversionBothWays) {
  struct Case {
    std::u8string half;
    std::u8string full;
  };
  const Case cases[] = {
      {u8"123", u8"１２３"},
      {u8"-12", u8"－１２"},
      {u8"Az ~", u8"Ａｚ　～"},
      {u8"!#$%&()*+,./:;<=>?@[]^_`{|}", u8"！＃＄％＆（）＊＋，．／：；＜＝＞？＠［］＾＿｀｛｜｝"},
      {u8"\"'", u8"”’"},
      {u8"ｱｲｳｶﾞｰ｡｢｣､･ｦｯﾝ", u8"アイウカ゛ー。「」、・ヲッン"},
  };
  for (const Case& c : cases) {
    std::string half = Sjis(c.half);
    std::string full = Sjis(c.full);
    char out[256];
    ToFullWidth(half.c_str(), out);
    EXPECT_EQ(std::string(out), full) << plat::SjisToUtf8(half);
    ToHalfWidth(full.c_str(), out);
    EXPECT_EQ(std::string(out), half) << plat::SjisToUtf8(full);
  }
}

// Characters without another form pass through whole: the full-width form of
// a float's text keeps everything after its full-width period.
TEST(NumberText, WidthConversionKeepsOtherCharacters) {
  // In the 表 case, a trail byte read alone would pass for a backslash and be widened, so the
  // converters must step over double-byte pairs.
  struct Case {
    std::u8string in;
    std::u8string full;
    std::u8string half;
  };
  const Case cases[] = {
      {u8"1．5", u8"１．５", u8"1.5"},
      {u8"あ1漢", u8"あ１漢", u8"あ1漢"},
      {u8"ガ", u8"ガ", u8"ガ"},
      {u8"表\\", u8"表＼", u8"表\\"},  // 表 ends in 0x5C
  };
  for (const Case& c : cases) {
    std::string in = Sjis(c.in);
    char out[256];
    ToFullWidth(in.c_str(), out);
    EXPECT_EQ(plat::SjisToUtf8(out), std::string(U8(c.full))) << U8(c.in);
    ToHalfWidth(in.c_str(), out);
    EXPECT_EQ(plat::SjisToUtf8(out), std::string(U8(c.half))) << U8(c.in);
  }
  char out[8];
  ToFullWidth("\x01\x80", out);  // no full-width form: copied, not an early end
  EXPECT_STREQ(out, "\x01\x80");
  ToHalfWidth("\x82", out);  // a lone lead byte at the end
  EXPECT_STREQ(out, "\x82");
}

}  // namespace
