/*
 * Turns number literals into 32-bit integers and floats, a float into display text, and text
 * between half-width and full-width forms. ParseInt strips one '-' or '~', picks base 16 on a
 * leading "0x", reads digits through the saturating StrToInt32, then applies the prefix with
 * unsigned wraparound. The width conversions step one character at a time via SjisCharLen and
 * rewrite only characters the two tables cover.
 */
#include "scenario/script/number_text.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Full-width forms of ASCII 0x20 to 0x7E. The two quotes take the JIS forms
// ” and ’, which every scanner of the engine reads as one character.
constexpr uint16_t kFullAscii[0x7F - 0x20] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166,
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E,
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148,
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266,
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,
    0x8277, 0x8278, 0x8279, 0x816D, 0x815F, 0x816E, 0x814F, 0x8151,
    0x814D, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F,
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297,
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8160,
};

// Full-width forms of the half-width katakana 0xA1 to 0xDF, one byte each
// (the voicing marks stay separate marks).
constexpr uint16_t kFullKana[0xE0 - 0xA1] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342,
    0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362, 0x815B,
    0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E,
    0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E,
    0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C,
    0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E,
    0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A,
    0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,
};

// Zero means no full-width form, which both callers treat as copying the byte unchanged.
uint16_t FullWidthOf(uint8_t c) {
  if (c >= 0x20 && c <= 0x7E) return kFullAscii[c - 0x20];
  if (c >= 0xA1 && c <= 0xDF) return kFullKana[c - 0xA1];
  return 0;
}

// The half-width byte of a full-width code, or 0.
uint8_t HalfWidthOf(uint16_t code) {
  // A hit always returns 0x20 or more, so 0 is left free to mean no match.
  for (size_t i = 0; i < std::size(kFullAscii); ++i)
    if (kFullAscii[i] == code) return static_cast<uint8_t>(0x20 + i);
  for (size_t i = 0; i < std::size(kFullKana); ++i)
    if (kFullKana[i] == code) return static_cast<uint8_t>(0xA1 + i);
  return 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// 99 exceeds any base up to 36, so the digit loop stops at any byte that is neither a letter nor a
// digit.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// strtol with a 32-bit long, as the program's compiler had it.
int32_t StrToInt32(const char* p, int base) {
  while (IsBlank(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Skipped only when a hex digit follows, so "0x" alone reads its '0', stops at 'x' and gives 0.
  if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) p += 2;
  int64_t value = 0;
  // A negative number may reach 2147483648, so "-2147483648" yields INT32_MIN.
  const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
  for (; DigitValue(*p) < base; ++p) {
    value = value * base + DigitValue(*p);
    // Capping at limit+1 keeps the int64 from overflowing however many digits follow;
    // "99999999999" ends as INT32_MAX.
    if (value > limit) value = limit + 1;  // saturated; clamped below
  }
  if (value > limit) value = limit;
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

int32_t ParseInt(const char* text, int32_t* result) {
  char prefix = 0;
  if (*text == '-' || *text == '~') prefix = *text++;
  // The base is chosen right after the prefix, so " 0x10" reads in base 10 as 0, while "~0x10"
  // reads 16 and complements it to -17.
  int base = (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) ? 16 : 10;
  // Unsigned so the prefixes wrap: "--2147483648" gives INT32_MIN again, and "~0" gives -1.
  uint32_t value = static_cast<uint32_t>(StrToInt32(text, base));
  if (prefix == '-') value = 0u - value;
  if (prefix == '~') value = ~value;
  int32_t signed_value = static_cast<int32_t>(value);
  if (result) *result = signed_value;
  return signed_value;
}

float ParseFloat(const char* text, float* result) {
  const char* p = text;
  while (IsBlank(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  double value = 0.0;
  // from_chars is locale-free, but reads "inf" and "nan", which are not numbers here.
  bool has_digits = (*p >= '0' && *p <= '9') || (*p == '.' && p[1] >= '0' && p[1] <= '9');
  // Without a digit, as in ".e5", "inf" or a second sign, the value stays 0.
  if (has_digits) {
    auto [end, ec] = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
      // Past the double range: tiny with a negative exponent or without a
      // non-zero integer digit, else huge.
      const char* e = std::find_if(p, end, [](char c) { return c == 'e' || c == 'E'; });
      const char* dot = std::find(p, e, '.');
      // For example, "1e999" turns huge, "1e-999" turns tiny, and an exponent-free 400-digit
      // integer turns huge.
      bool tiny = e != end ? e[1] == '-' : std::all_of(p, dot, [](char c) { return c == '0'; });
      value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
      value = 0.0;
    }
  }
  if (negative) value = -value;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Magnitudes past the float maximum become infinity of the value's sign, so "-1e39" gives minus
  // infinity and the cast sees only in-range values.
  float f = std::fabs(value) > std::numeric_limits<float>::max() ? (value > 0 ? kInf : -kInf)
                                                                 : static_cast<float>(value);
  if (result) *result = f;
  return f;
}

// A byte offset: "3.5" gives 1, and "35" gives -1.
int FindDot(const char* text) {
  const char* dot = std::strchr(text, '.');
  return dot ? static_cast<int>(dot - text) : -1;
}

void FloatToText(float value, char* out, size_t size) {
  if (size == 0) return;
  int32_t whole = 0;
  int32_t fraction = 0;
  if (std::isnan(value)) {
    // reads as 0
  } else if (value >= 2147483648.0f || value < -2147483648.0f) {
    whole = value > 0 ? INT32_MAX : INT32_MIN;  // no fraction at this size
  } else {
    whole = static_cast<int32_t>(value);
    // Whole truncates toward zero and the fraction keeps the sign: -2.5 gives whole -2 and
    // fraction -500000, printed with a '-' after the period.
    fraction = static_cast<int32_t>(static_cast<double>(value - static_cast<float>(whole)) * 1000000.0);
  }
  // "．" is the two bytes 0x81 0x44. The fraction keeps its leading zeros.
  if (fraction == 0)
    std::snprintf(out, size, "%d\x81\x44" "0", whole);
  else if (fraction < 0)
    std::snprintf(out, size, "%d\x81\x44-%06d", whole, -fraction);
  else
    std::snprintf(out, size, "%d\x81\x44%06d", whole, fraction);
}

void ToHalfWidth(const char* text, char* out) {
  const char* p = text;
  while (*p) {
    size_t n = SjisCharLen(p);
    // A two-byte character is looked up as one 16-bit code with its first byte high; single bytes
    // stay as they are.
    uint8_t half = n == 2 ? HalfWidthOf(static_cast<uint16_t>(static_cast<uint8_t>(p[0]) << 8 |
                                                             static_cast<uint8_t>(p[1])))
                          : 0;
    if (half) {
      *out++ = static_cast<char>(half);
    } else {
      // Output never runs ahead of the read position, so out may be text itself; memmove copes
      // with that overlap.
      std::memmove(out, p, n);
      out += n;
    }
    p += n;
  }
  *out = '\0';
}

void ToFullWidth(const char* text, char* out) {
  const char* p = text;
  while (*p) {
    size_t n = SjisCharLen(p);
    // Only single bytes widen, each into two, so out must not share text's buffer.
    uint16_t full = n == 1 ? FullWidthOf(static_cast<uint8_t>(*p)) : 0;
    if (full) {
      *out++ = static_cast<char>(full >> 8);
      *out++ = static_cast<char>(full & 0xFF);
    } else {
      std::memmove(out, p, n);
      out += n;
    }
    p += n;
  }
  *out = '\0';
}
