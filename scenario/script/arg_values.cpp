/*
 * Converts a parsed command argument to the int, double or text a handler asks for. It switches on
 * the type code ParseArgs stored, and an empty slot gives 0 or the empty text.
 */
#include "scenario/script/arg_values.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "scenario/script/args.h"
#include "scenario/script/number_text.h"
#include "scenario/script/sjis_chars.h"

int32_t TextNumber(const char* text) {
  // A text starting with a double-byte character is first converted to half-width in a buffer as
  // long as the text, so full-width digits parse.
  if (!IsSjisLeadByte(text[0])) return ParseInt(text, nullptr);
  std::vector<char> half(std::strlen(text) + 1);
  ToHalfWidth(text, half.data());
  return ParseInt(half.data(), nullptr);
}

int32_t ArgAsInt(int n) {
  switch (g_anArgType[n]) {
    case '%': return ArgInt(n);
    case '$': return TextNumber(ArgText(n));
    case '!': {
      const float f = ArgFloat(n);
      if (std::isnan(f)) return 0;
      // 2147483648.0f is 2^31, the first float past INT32_MAX; casting it or anything beyond would
      // be undefined, so both bounds saturate.
      if (f >= 2147483648.0f) return INT32_MAX;
      if (f <= -2147483648.0f) return INT32_MIN;
      return static_cast<int32_t>(f);
    }
    default: return 0;
  }
}

double ArgAsNumber(int n) {
  switch (g_anArgType[n]) {
    case '%': return ArgInt(n);
    case '!': return ArgFloat(n);
    case '$': return TextNumber(ArgText(n));
    default: return 0;
  }
}

std::string ArgAsText(int n) {
  switch (g_anArgType[n]) {
    case '$': return ArgText(n);
    case '%': return std::to_string(ArgInt(n));
    case '!': {
      char text[kFloatTextSize];
      FloatToText(ArgFloat(n), text, sizeof text);
      return text;
    }
    default: return std::string();
  }
}
