/*
 * Copies and compares font face names byte by byte with Shift-JIS stepping. A two-byte character
 * is never split by the size limit, and its trail byte is never case-folded.
 */
#include "graphics/text/face_name.h"

#include <cstdint>
#include <cstring>

#include "graphics/text/gdi_text.h"

void CopyFaceName(char* out, size_t outSize, const char* name) {
  if (outSize == 0) return;
  std::memset(out, 0, outSize);
  if (!name) return;
  const auto* p = reinterpret_cast<const uint8_t*>(name);
  size_t n = 0;
  while (p[n] != 0) {
    const size_t len = IsGlyphLeadByte(p[n]) && p[n + 1] != 0 ? 2 : 1;
    // With outSize 32 at most 31 bytes are kept, leaving a terminator from the memset. A pair that
    // would end on byte 32 is dropped whole.
    if (n + len > outSize - 1) break;
    n += len;
  }
  std::memcpy(out, name, n);
}

bool SameFaceName(const char* a, const char* b, size_t limit) {
  auto lower = [](uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c; };
  const auto* p = reinterpret_cast<const uint8_t*>(a);
  const auto* q = reinterpret_cast<const uint8_t*>(b);
  for (size_t i = 0; i < limit; ++i) {
    if (lower(p[i]) != lower(q[i])) return false;
    if (p[i] == 0) return true;
    // The trail byte is compared exactly, since it can fall in the 'A' to 'Z' range.
    if (IsGlyphLeadByte(p[i]) && i + 1 < limit) {
      ++i;
      if (p[i] != q[i]) return false;
      if (p[i] == 0) return true;
    }
  }
  return true;
}
