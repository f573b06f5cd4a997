// Command arguments read as the type a command wants, converted from the type
// the script gave, so that no handler reads a text's bytes as a number.
#pragma once
#include <cstdint>
#include <string>

// A text's number as `num` reads it: full-width digits when the text starts
// with a double-byte character, an optional '-' or '~', hexadecimal after
// "0x", saturated to 32 bits.
int32_t TextNumber(const char* text);

// Argument n as an int: a float truncated toward 0 and saturated (NaN is 0),
// a text by TextNumber, no argument 0.
int32_t ArgAsInt(int n);
// Argument n as a number, compared by value whatever its type.
double ArgAsNumber(int n);
// Argument n as a text: an int in decimal, a float as FloatToText writes it,
// no argument the empty text.
std::string ArgAsText(int n);
