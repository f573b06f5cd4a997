/*
 * Writes the .abm forms: single pictures (-8 indexed, 32 true colour) and the animated kinds 1 to
 * 3. Each builds the BMP headers with a negative height; animations add an extra header, a frame
 * offset table and the sequence table, then append each frame while MarkFrame records where it
 * starts, and FinishHeaders last fills in the sizes and the pixel offset.
 */
#include <limits>

#include "tools/imgwrite/bmp_header.h"

namespace imgw {
namespace {

constexpr size_t kMax16 = std::numeric_limits<uint16_t>::max();

void Append(Bytes* out, const Bytes& more) { out->insert(out->end(), more.begin(), more.end()); }

bool FitsTable(const std::vector<Sequence>& sequences, size_t frameCount) {
  // Counts and indices go into 16-bit fields, so anything over 65535 refuses the whole file rather
  // than being truncated.
  if (sequences.size() > kMax16 || frameCount > kMax16) return false;
  for (const Sequence& s : sequences)
    if (s.frames.size() > kMax16) return false;
  return true;
}

// The headers of an animated kind up to its frames: the extra header, the
// frame offsets (0 until MarkFrame) and the sequence table.
void PutAnimationHeaders(Bytes* out, int32_t w, int32_t h, int8_t kind, size_t frameCount,
                         const std::vector<Sequence>& sequences) {
  PutHeaders(out, w, -h, kind);
  Bytes table;
  // Each entry is a 0 byte, the mode byte, then the frame count and each frame index in 16 bits:
  // three frames take 10 bytes.
  for (const Sequence& s : sequences) {
    table.push_back(0);
    table.push_back(s.mode);
    Put16(&table, uint16_t(s.frames.size()));
    for (uint16_t f : s.frames) Put16(&table, f);
  }
  // The 12-byte extra header: 0, sequence count, frame count, 0, then the table's size in 32 bits;
  // the frame offsets follow it.
  Put16(out, 0);
  Put16(out, uint16_t(sequences.size()));
  Put16(out, uint16_t(frameCount));
  Put16(out, 0);
  Put32(out, uint32_t(table.size()));
  out->insert(out->end(), frameCount * 4, 0);
  Append(out, table);
}

// Frame i starts here.
void MarkFrame(Bytes* out, size_t i) { Set32(out, kHeadersSize + 12 + 4 * i, uint32_t(out->size())); }

bool SameSizes(const std::vector<Picture>& frames) {
  if (frames.empty()) return false;
  for (const Picture& f : frames)
    if (!IsValid(f) || f.w != frames[0].w || f.h != frames[0].h) return false;
  return true;
}

Bytes WriteStacked(int8_t kind, const std::vector<Picture>& frames, const std::vector<Sequence>& sequences) {
  if (!SameSizes(frames) || !FitsTable(sequences, frames.size())) return {};
  Bytes out;
  PutAnimationHeaders(&out, frames[0].w, frames[0].h, kind, frames.size(), sequences);
  // The first frame's offset becomes bfOffBits, so biSizeImage counts only the frames.
  const uint32_t firstFrame = uint32_t(out.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    MarkFrame(&out, i);
    if (kind == 1 && i == 0) {
      const Bytes& px = frames[0].bgra;
      // Kind 1's first frame drops alpha: 3 bytes a pixel, unpadded.
      for (size_t p = 0; p < px.size(); p += 4) out.insert(out.end(), px.begin() + ptrdiff_t(p), px.begin() + ptrdiff_t(p + 3));
    } else {
      Append(&out, EncodeChannelRle(frames[i]));
    }
  }
  FinishHeaders(&out, firstFrame);  // the frames follow the tables
  return out;
}

}  // namespace

Bytes WriteAbmIndexed(const Indexed& picture) {
  if (!IsValid(picture)) return {};
  Bytes out;
  PutHeaders(&out, picture.w, -picture.h, -8);
  PutPalette(&out, picture.palette);
  Append(&out, EncodeIndexRle(picture));
  FinishHeaders(&out, kHeadersSize + kPaletteSize);
  return out;
}

Bytes WriteAbm32(const Picture& picture) {
  if (!IsValid(picture)) return {};
  Bytes out;
  PutHeaders(&out, picture.w, -picture.h, 32);
  Append(&out, EncodeChannelRle(picture));
  FinishHeaders(&out, kHeadersSize);
  return out;
}

Bytes WriteAbmKind1(const std::vector<Picture>& frames, const std::vector<Sequence>& sequences) {
  return WriteStacked(1, frames, sequences);
}

Bytes WriteAbmKind3(const std::vector<Picture>& frames, const std::vector<Sequence>& sequences) {
  return WriteStacked(3, frames, sequences);
}

Bytes WriteAbmKind2(int w, int h, const std::vector<LayerFrame>& frames, const std::vector<Sequence>& sequences) {
  // Unlike kinds 1 and 3, frames may differ in size and there may be none.
  if (w < 0 || h < 0 || !FitsTable(sequences, frames.size())) return {};
  for (const LayerFrame& f : frames)
    if (!IsValid(f.picture)) return {};
  Bytes out;
  PutAnimationHeaders(&out, w, h, 2, frames.size(), sequences);
  const uint32_t firstFrame = uint32_t(out.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    const LayerFrame& f = frames[i];
    MarkFrame(&out, i);
    // Each frame starts with x, y, width and height in 32 bits and its layer byte, 17 bytes before
    // its code; a negative x is stored in two's complement.
    for (int v : {f.x, f.y, f.picture.w, f.picture.h}) Put32(&out, uint32_t(v));
    out.push_back(f.layer);
    Append(&out, EncodeChannelRle(f.picture));
  }
  FinishHeaders(&out, firstFrame);  // the frames follow the tables
  return out;
}

}  // namespace imgw
