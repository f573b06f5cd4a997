// Shift-JIS character rules shared by the scenario code: a lead byte and its
// follower are always one character, also when the follower is '\' or '[',
// and fixed-size text is only ever cut between characters.
#pragma once
#include <cstddef>
#include <cstdint>

// Lead bytes as the scenario engine sees them: 0x81-0x9F and 0xE0-0xEF.
inline bool IsSjisLeadByte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF); }
inline bool IsSjisLeadByte(char c) { return IsSjisLeadByte(static_cast<uint8_t>(c)); }

// Bytes of the character at p: 2 for a lead byte with a follower, else 1
// (0 at the terminator). A lead byte right before the terminator counts as
// one byte, so no caller steps over the end of a string.
inline size_t SjisCharLen(const char* p) {
  if (*p == '\0') return 0;
  return (IsSjisLeadByte(*p) && p[1] != '\0') ? 2 : 1;
}

// Length of the longest prefix of the NUL-terminated text that has at most
// max_bytes bytes and ends on a character boundary: a lead byte whose
// follower is missing is never part of it.
size_t SjisFitLength(const char* text, size_t max_bytes);

// Same for a text of known length that need not be terminated.
size_t SjisFitLength(const char* text, size_t length, size_t max_bytes);

// Copies text into dst of dst_size bytes (dst_size >= 1), cut on a character
// boundary and always terminated. Returns the bytes copied.
size_t SjisCopy(char* dst, size_t dst_size, const char* text);

// Same, copying at most `length` bytes of a text that need not be terminated.
size_t SjisCopyN(char* dst, size_t dst_size, const char* text, size_t length);

// Names of files, as scripts and saves give them, compared without regard to
// ASCII case, byte by byte.
inline bool SameNameNoCase(const char* a, const char* b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  for (; *a && *b; ++a, ++b)
    if (lower(static_cast<unsigned char>(*a)) != lower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}
