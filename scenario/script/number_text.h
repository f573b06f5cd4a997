// Number literals to numbers, a float to display text, and the conversion
// between half-width and full-width characters.
#pragma once
#include <cstddef>
#include <cstdint>

#include "scenario/script/sjis_chars.h"

// A number literal: an optional '-' or '~' (negation, complement), then "0x"
// and hexadecimal digits or a decimal number with optional blanks and sign.
// Stops at the first other byte; clamps to the 32-bit range; no digits is 0.
int32_t ParseInt(const char* text, int32_t* result);

// A decimal text (blanks, sign, digits, fraction, exponent) rounded to a float.
float ParseFloat(const char* text, float* result);

// Index of the first '.', or -1.
int FindDot(const char* text);

// The float as display text: integer part, the full-width period, then six
// fraction digits (a bare "0" when there is no fraction). A fraction of a
// negative value carries its own '-'. Needs at most kFloatTextSize bytes.
constexpr size_t kFloatTextSize = 32;
void FloatToText(float value, char* out, size_t size);

// Full-width characters to their half-width forms; other characters and
// single bytes are copied. The output needs the input's length plus one.
void ToHalfWidth(const char* text, char* out);

// Half-width characters (ASCII 0x20-0x7E, half-width katakana) to full
// width; double-byte characters and bytes without a full-width form are
// copied. The output needs twice the input's length plus one.
void ToFullWidth(const char* text, char* out);
