// Readers that move a pointer along a normalised script line. Each writes into
// a caller's buffer of kTokenBufSize bytes and leaves the pointer after what it
// read.
#pragma once
#include <cstddef>

constexpr size_t kTokenBufSize = 256;  // a token or string holds at most 255 bytes
constexpr size_t kNumberMaxChars = 31;

// Letters, digits and '_' (ASCII only).
inline bool IsTokenChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Passes over spaces and tabs.
void SkipBlanks(const char** p);

// Letters, digits, '_' and double-byte characters. An overlong token is cut
// at 255 bytes on a character boundary, shown, and its rest passed over.
void FetchToken(const char** p, char* out);

// In a message line, what follows a voice or string-variable escape: the
// bytes up to the next double-byte character, escape prefix ('\\' or '@'),
// '[', CR LF or NUL. Returns where it ends.
const char* EscapeNameEnd(const char* p);

// The name after a string-variable escape of a message line: letters, digits
// and '_'; any other byte (a double-byte character, a sign, an escape) ends
// it. An overlong name is cut as a token is.
void FetchEscapeName(const char** p, char* out);

// The letter of a page end or an end without prompt ('f', 'i', either case):
// after it the rest of the message line is dropped.
inline bool EndsMessage(char escape) { return escape == 'f' || escape == 'F' || escape == 'i' || escape == 'I'; }

// One of + - * / % & | ^ ~ ! > < = and the backquote, with a following '=';
// otherwise empty and the pointer stays.
void FetchOperator(const char** p, char* out);

// Called after the opening double quote: the text up to the closing one,
// which is consumed. A backslash is dropped and the character after it taken
// as it is. Overlong texts are cut as tokens are.
void FetchString(const char** p, char* out);

// An optional '-' or '~', an optional "0x", then hexadecimal digits. Cut at
// 31 characters (shown, the rest passed over).
void FetchNumber(const char** p, char* out);

// Index of the first entry equal to `word` in a table ended by "", or -1.
int FindKeyword(const char* word, const char* const* table);

// The same readers on a writable line.
inline void SkipBlanks(char** p) { SkipBlanks(const_cast<const char**>(p)); }
inline void FetchToken(char** p, char* out) { FetchToken(const_cast<const char**>(p), out); }
inline void FetchOperator(char** p, char* out) { FetchOperator(const_cast<const char**>(p), out); }
inline void FetchString(char** p, char* out) { FetchString(const_cast<const char**>(p), out); }
inline void FetchNumber(char** p, char* out) { FetchNumber(const_cast<const char**>(p), out); }
