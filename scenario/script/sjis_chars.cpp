/*
 * Measures and copies Shift-JIS text so that a cut never separates a lead byte from its follower;
 * both copy functions build on the fitted length.
 */
#include "scenario/script/sjis_chars.h"

#include <cstring>

size_t SjisFitLength(const char* text, size_t length, size_t max_bytes) {
  size_t pos = 0;
  while (pos < length && text[pos] != '\0') {
    // A lead byte without its follower is half a character: left out.
    if (IsSjisLeadByte(text[pos]) && (pos + 1 >= length || text[pos + 1] == '\0')) break;
    const size_t step = IsSjisLeadByte(text[pos]) ? 2 : 1;
    // With max_bytes 2 and text "A" followed by a two-byte character, pos stops at 1 rather than
    // splitting the character.
    if (pos + step > max_bytes) break;
    pos += step;
  }
  return pos;
}

size_t SjisFitLength(const char* text, size_t max_bytes) {
  // A length of the largest size_t leaves the terminator as the only bound.
  return SjisFitLength(text, static_cast<size_t>(-1), max_bytes);
}

size_t SjisCopyN(char* dst, size_t dst_size, const char* text, size_t length) {
  if (dst_size == 0) return 0;
  size_t n = SjisFitLength(text, length, dst_size - 1);
  // memmove allows dst and text to overlap.
  std::memmove(dst, text, n);
  dst[n] = '\0';
  return n;
}

size_t SjisCopy(char* dst, size_t dst_size, const char* text) {
  return SjisCopyN(dst, dst_size, text, static_cast<size_t>(-1));
}
