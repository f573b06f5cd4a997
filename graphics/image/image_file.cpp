/*
 * Reads the headers of the picture file family and decodes its two run-length codes, and every
 * read stays within the size handed in. ReadImageHeader checks a file's sizes before anything else
 * touches it. Callers then run each decoder twice: first with a null output to prove the code
 * fills every pixel, then again to write. The channel decoder places each byte through
 * ChannelByte, so three-byte colour runs land in four-byte pixels, and CopyChannels with BgrToBgra
 * handles the literal runs.
 */
#include "graphics/image/image_file.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kBmpHeadersSize = 54;
constexpr size_t kColoursUsedAt = 46;  // biClrUsed: 0 for all 256
constexpr size_t kColourCount = 256;
constexpr int32_t kMaxSide = 32767;  // the record keeps sizes in 16 bits

// Little-endian reads; the caller must already have checked that the bytes lie inside the file.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Channel byte c of the channel code lands at pixel c / 3, byte c % 3.
size_t ChannelByte(size_t c) { return c / 3 * 4 + c % 3; }

// n channel bytes from channel position `pos` on, each completed pixel opaque.
void CopyChannels(uint8_t* out, size_t pos, const uint8_t* s, size_t n) {
  // A literal run may start mid-pixel, so this loop first finishes the pixel already begun and
  // sets its alpha once its third byte is in. The bulk conversion then starts on a pixel boundary.
  // From channel 4 with 6 bytes, two finish pixel 1, three fill pixel 2 and the last is pixel 3's
  // blue.
  uint8_t* d = out + pos / 3 * 4;
  for (size_t k = pos % 3; k != 0 && n != 0; --n) {
    d[k] = *s++;
    if (++k == 3) {
      d[3] = 0xFF;
      d += 4;
      k = 0;
    }
  }
  const size_t full = n / 3;
  BgrToBgra(s, full, d);
  s += full * 3;
  d += full * 4;
  // Trailing bytes of an unfinished pixel get no alpha here; the code that later writes that
  // pixel's third byte sets it.
  for (size_t k = 0; k < n % 3; ++k) d[k] = s[k];
}

}  // namespace

bool ReadImageHeader(const uint8_t* file, size_t size, ImageHeader* out) {
  if (size < kBmpHeadersSize) return false;
  ImageHeader h{};
  h.nOffBits = U32(file + 10);
  const int32_t width = int32_t(U32(file + 18));
  const int32_t height = int32_t(U32(file + 22));
  h.nFormat = int8_t(file[28]);
  // Width must be positive. A negative height means rows run top-down, so both signs are accepted
  // up to 32767 in size.
  if (width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) return false;
  h.nWidth = width;
  h.nHeight = height < 0 ? -height : height;
  h.bBottomUp = height > 0;
  if (h.nFormat == -8 || h.nFormat == 8) {
    // Files made by other tools carry only the colours they count.
    const uint32_t used = U32(file + kColoursUsedAt);
    // A count of 0 or above 256 stands for the full table of 256. A count of 16 needs 54 + 64 =
    // 118 bytes.
    const size_t colours = used == 0 || used > kColourCount ? kColourCount : used;
    if (size < kBmpHeadersSize + colours * sizeof(RGBQUAD)) return false;
  } else if (h.nFormat >= 1 && h.nFormat <= 3) {
    // The two counts and the table size sit at 56 to 65, inside the 66 bytes checked here. The
    // frame table takes 4 bytes a frame, so 3 frames put the sequence table at 78, and both tables
    // must end within the file.
    if (size < size_t(kAbmTableOffset)) return false;
    h.nSeqCount = U16(file + 56);
    h.nFrames = U16(file + 58);
    h.nSeqTableSize = U32(file + 62);
    h.nSeqTableOffset = kAbmTableOffset + 4u * h.nFrames;
    if (h.nFrames == 0 || h.nSeqTableOffset > size || h.nSeqTableSize > size - h.nSeqTableOffset) return false;
  }
  *out = h;
  return true;
}

void ReadColourTable(const uint8_t* file, size_t size, RGBQUAD* out) {
  // The table starts where the headers end. A file of 100 bytes yields 46 bytes of table, and the
  // rest is zero-filled.
  const size_t held = size > kBmpHeadersSize ? size - kBmpHeadersSize : 0;
  const size_t bytes = std::min(held, kColourCount * sizeof(RGBQUAD));
  std::memcpy(out, file + kImagePaletteOffset, bytes);
  std::memset(reinterpret_cast<uint8_t*>(out) + bytes, 0, kColourCount * sizeof(RGBQUAD) - bytes);
}

// Callers must keep i below the nFrames of a passing ReadImageHeader, which proved that the frame
// table ends inside the file.
uint32_t AbmFrameOffset(const uint8_t* file, int i) { return U32(file + kAbmTableOffset + 4 * size_t(i)); }

void BgrToBgra(const uint8_t* bgr, size_t pixels, uint8_t* out) {
  // Four bytes at a time where a fourth byte follows inside the input.
  size_t i = 0;
  // Each pixel but the last copies four input bytes, the fourth being the next pixel's blue, and
  // replaces that byte with alpha 255. The last pixel goes byte by byte, so nothing past 3 *
  // pixels is read.
  for (; i + 1 < pixels; ++i) {
    uint32_t v;
    std::memcpy(&v, bgr + i * 3, 4);
    v |= 0xFF000000u;
    std::memcpy(out + i * 4, &v, 4);
  }
  for (; i < pixels; ++i) {
    out[i * 4] = bgr[i * 3];
    out[i * 4 + 1] = bgr[i * 3 + 1];
    out[i * 4 + 2] = bgr[i * 3 + 2];
    out[i * 4 + 3] = 0xFF;
  }
}

int64_t DecodeChannelRle(const uint8_t* src, size_t srcLen, uint8_t* out, size_t pixels) {
  const size_t total = pixels * 3;
  size_t pos = 0;  // channel bytes produced
  size_t i = 0;
  // Each step reads a code byte and an argument. Code 0x00 is a zero run of arg channel bytes,
  // 0xFF is a literal run of the arg bytes that follow, and any other code is one channel byte
  // arg. When that byte lands third in its pixel, the code becomes the pixel's alpha. Since i
  // never passes srcLen, the subtraction cannot wrap.
  while (pos < total) {
    if (srcLen - i < 2) return -1;
    const uint8_t code = src[i];
    const uint8_t arg = src[i + 1];
    i += 2;
    if (code == 0x00) {
      // Zeros, the alphas of the pixels completed inside included: one span.
      const size_t end = std::min(pos + arg, total);
      // From channel 1, a run of 4 ends at 5, so bytes 1 up to 6 are cleared. That span takes in
      // pixel 0's alpha at byte 3, since pixel 0 completes inside the run.
      if (out) std::memset(out + ChannelByte(pos), 0, ChannelByte(end) - ChannelByte(pos));
      pos = end;
    } else if (code == 0xFF) {
      // A literal run cut short by the end of the code takes what is there. The next step then
      // fails for want of two bytes unless the pixels are already complete. Bytes past the last
      // pixel are still skipped, so the returned count covers them.
      const size_t avail = std::min<size_t>(arg, srcLen - i);
      const size_t take = std::min(avail, total - pos);
      if (out) CopyChannels(out, pos, src + i, take);
      pos += take;
      i += avail;
    } else {
      if (out) {
        uint8_t* d = out + pos / 3 * 4;
        d[pos % 3] = arg;
        if (pos % 3 == 2) d[3] = code;
      }
      ++pos;
    }
  }
  return int64_t(i);
}

int64_t DecodeIndexRle(const uint8_t* src, size_t srcLen, uint8_t* out, uint8_t* alpha, size_t pixels,
                       const RGBQUAD* palette) {
  // Builds a 32-bit pixel as B, G, R, alpha from the table entry. An index reaches at most 255, so
  // a 256-entry table always covers it.
  auto colour = [palette](uint8_t index, uint8_t a) {
    const RGBQUAD& e = palette[index];
    return uint32_t(e.rgbBlue) | uint32_t(e.rgbGreen) << 8 | uint32_t(e.rgbRed) << 16 | uint32_t(a) << 24;
  };
  size_t pos = 0;
  size_t i = 0;
  while (pos < pixels) {
    if (srcLen - i < 2) return -1;
    const uint8_t code = src[i];
    const uint8_t arg = src[i + 1];
    i += 2;
    if (code == 0x00) {
      const size_t n = std::min<size_t>(arg, pixels - pos);
      if (out && palette) {
        // With a palette, a zero run becomes entry 0 at alpha 0 rather than a zero pixel; without
        // one, index and alpha both go to zero.
        const uint32_t v = colour(0, 0);
        for (size_t k = 0; k < n; ++k) std::memcpy(out + (pos + k) * 4, &v, 4);
      } else if (out) {
        std::memset(out + pos, 0, n);
        std::memset(alpha + pos, 0, n);
      }
      pos += n;
    } else if (code == 0xFF) {
      const size_t avail = std::min<size_t>(arg, srcLen - i);
      const size_t n = std::min(avail, pixels - pos);
      if (out && palette) {
        for (size_t k = 0; k < n; ++k) {
          const uint32_t v = colour(src[i + k], 0xFF);
          std::memcpy(out + (pos + k) * 4, &v, 4);
        }
      } else if (out) {
        std::memcpy(out + pos, src + i, n);
        std::memset(alpha + pos, 0xFF, n);
      }
      pos += n;
      i += avail;
    } else {
      if (out && palette) {
        const uint32_t v = colour(arg, code);
        std::memcpy(out + pos * 4, &v, 4);
      } else if (out) {
        out[pos] = arg;
        alpha[pos] = code;
      }
      ++pos;
    }
  }
  return int64_t(i);
}

int SequenceLength(const uint8_t* table, size_t tableSize, int seq, int* mode, const uint8_t** frames) {
  if (seq < 0 || !table) return 0;
  size_t at = 0;
  for (int s = 0;; ++s) {
    // Records are walked from the start, each taking 4 bytes plus 2 per entry. A header or entry
    // list that would run past tableSize ends the search with 0. With k = 2, the first record
    // takes 8 bytes and the second starts at 8.
    if (tableSize - at < 4) return 0;
    const size_t k = U16(table + at + 2);
    if (tableSize - at - 4 < 2 * k) return 0;
    if (s == seq) {
      if (mode) *mode = table[at + 1];
      if (frames) *frames = table + at + 4;
      return int(k);
    }
    at += 4 + 2 * k;
  }
}
