/*
 * Turns an .abm file's bytes into 32-bit pictures. Kinds 1 and 3 decode their frames one after
 * another into a single block the caller supplies. Kind 2 allocates a picture per frame and
 * assigns each frame's rectangle to a layer. It then copies each layer's area of picture 0 into a
 * rest picture, and only after that cuts holes under the layers in every frame named by sequence
 * 0. The shared file helpers find the frame offsets and sequences, and the run-length decoder
 * fills the pixels.
 */
#include "graphics/image/abm_decode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/picture/blit.h"
#include "graphics/image/image_limits.h"

namespace {

constexpr size_t kFrameHeaderSize = 17;  // i32 x, y, width, height; u8 layer byte
constexpr int kLayerWithoutHole = 3;     // drawn over the base without cutting it

// Reads four bytes as a little-endian signed value, whatever the host's byte order.
int32_t I32(const uint8_t* p) { return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24); }

// Zero is accepted and gives an empty picture.
bool ValidSide(int32_t v) { return v >= 0 && v <= 32767; }

bool Allocate(AbmPicture* p, int32_t w, int32_t h) {
  p->m_nW = w;
  p->m_nH = h;
  // Zeroed pixels, with at least one byte, so a 0 x 0 picture still gets a non-null block instead
  // of looking like a failed allocation.
  p->m_pPixels = static_cast<uint8_t*>(std::calloc(std::max<size_t>(size_t(w) * h * 4, 1), 1));
  return p->m_pPixels != nullptr;
}

void View(CBuffer* b, const AbmPicture& p) { SetupBufferHeader(b, p.m_nW, p.m_nH, 32, p.m_pPixels); }

// Clears a layer's rectangle in a frame picture, cut to the picture.
void ClearRect(AbmPicture* p, const AbmLayerState& r) {
  // Edges are held in 64 bits so x + w cannot overflow. For example, x = -5 and w = 20 on a
  // 10-wide picture clear columns 0 to 9.
  const int64_t x0 = std::max<int64_t>(r.m_nX, 0), y0 = std::max<int64_t>(r.m_nY, 0);
  const int64_t x1 = std::min<int64_t>(int64_t(r.m_nX) + r.m_nW, p->m_nW);
  const int64_t y1 = std::min<int64_t>(int64_t(r.m_nY) + r.m_nH, p->m_nH);
  if (x0 >= x1 || y0 >= y1) return;
  for (int64_t y = y0; y < y1; ++y)
    std::memset(p->m_pPixels + (size_t(y) * p->m_nW + size_t(x0)) * 4, 0, size_t(x1 - x0) * 4);
}

// Frees every entry up to count, unallocated ones included (their pointers are null), and zeroes
// each one so a later free is harmless.
void FreePictures(AbmPicture* pictures, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    std::free(pictures[i].m_pPixels);
    pictures[i] = AbmPicture{};
  }
}

}  // namespace

bool DecodeAbmFrames(const uint8_t* file, size_t size, const ImageHeader& header, uint8_t* out) {
  // Kind 2 has its own path, DecodeAbmLayered.
  if (header.nFormat != 1 && header.nFormat != 3) return false;
  const size_t pixels = size_t(header.nWidth) * header.nHeight;
  for (int i = 0; i < header.nFrames; ++i) {
    const uint32_t at = AbmFrameOffset(file, i);
    if (at > size) return false;
    uint8_t* frame = out + size_t(i) * pixels * 4;
    if (header.nFormat == 1 && i == 0) {
      // Dividing the remainder by 3 avoids multiplying pixels by 3, which could overflow.
      if ((size - at) / 3 < pixels) return false;
      BgrToBgra(file + at, pixels, frame);
    } else if (DecodeChannelRle(file + at, size - at, frame, pixels) < 0) {
      return false;
    }
  }
  return true;
}

bool DecodeAbmLayered(const uint8_t* file, size_t size, const ImageHeader& header, AbmPicture* pictures,
                      AbmLayerState* layers) {
  const int frames = header.nFrames;
  const int layerCount = header.nSeqCount;
  if (header.nFormat != 2 || layerCount < 1 || frames < layerCount) return false;
  // For example, 5 frames and 3 layers give 7 pictures: frames at 0..4, and the rests of layers 1
  // and 2 at 5 and 6.
  const size_t pictureCount = size_t(frames) + layerCount - 1;
  // Every failure releases all pictures and zeroes every layer, so the caller is left holding
  // nothing.
  auto fail = [&] {
    FreePictures(pictures, pictureCount);
    std::fill(layers, layers + layerCount, AbmLayerState{});
    return false;
  };

  size_t total = 0;
  int layer = 0;
  uint8_t lastByte = 0;
  for (int i = 0; i < frames; ++i) {
    const uint32_t at = AbmFrameOffset(file, i);
    if (at > size || size - at < kFrameHeaderSize) return fail();
    const uint8_t* h = file + at;
    const int32_t w = I32(h + 8), ht = I32(h + 12);
    if (!ValidSide(w) || !ValidSide(ht)) return fail();
    // A frame moves to the next layer whenever its layer byte differs from the previous frame's.
    // For example, bytes 0,0,7,7,2 put frames 0-1 in layer 0, frames 2-3 in layer 1 and frame 4 in
    // layer 2; going past the last layer fails.
    if (i > 0 && h[16] != lastByte && ++layer >= layerCount) return fail();
    lastByte = h[16];
    // Later frames of a layer overwrite its rectangle, so each layer keeps its last frame's
    // rectangle.
    AbmLayerState& state = layers[layer];
    state.m_nX = I32(h);
    state.m_nY = I32(h + 4);
    state.m_nW = w;
    state.m_nH = ht;
    const size_t codeAt = at + kFrameHeaderSize;
    // The total runs over all pictures, rests included, so the limit bounds the whole load rather
    // than a single frame.
    total += size_t(w) * ht * 4;
    if (total > kMaxPictureBytes || !CodeCanFill(uint64_t(w) * ht, size - codeAt) || !Allocate(&pictures[i], w, ht))
      return fail();
    if (DecodeChannelRle(file + codeAt, size - codeAt, pictures[i].m_pPixels, size_t(w) * ht) < 0) return fail();
  }
  // Layers no frame reached stay empty (their rectangles 0 x 0).

  // What each layer covers of the base, before the holes are cut.
  CBuffer base, rest;
  // The rests must be copied before any hole is cut, or they would take the cleared pixels.
  View(&base, pictures[0]);
  for (int l = 1; l < layerCount; ++l) {
    const AbmLayerState& r = layers[l];
    AbmPicture* p = &pictures[frames + l - 1];
    total += size_t(r.m_nW) * r.m_nH * 4;
    if (total > kMaxPictureBytes || !Allocate(p, r.m_nW, r.m_nH)) return fail();
    View(&rest, *p);
    CopyBufferRect(&rest, 0, 0, r.m_nW, r.m_nH, &base, r.m_nX, r.m_nY);
  }

  const uint8_t* table = file + header.nSeqTableOffset;
  const uint8_t* entries = nullptr;
  const int baseLength = SequenceLength(table, header.nSeqTableSize, 0, nullptr, &entries);
  for (int e = 0; e < baseLength; ++e) {
    // Entries are 16-bit little-endian picture indices; an index beyond the pictures is skipped.
    const size_t index = size_t(entries[2 * e] | entries[2 * e + 1] << 8);
    if (index >= pictureCount) continue;
    for (int l = 1; l < layerCount; ++l)
      if (l != kLayerWithoutHole) ClearRect(&pictures[index], layers[l]);
  }

  for (int l = 0; l < layerCount; ++l) {
    int mode = 0;
    layers[l].m_nLength = uint16_t(SequenceLength(table, header.nSeqTableSize, l, &mode));
    layers[l].m_nPos = 0;
    layers[l].m_bAnimate = mode == 2 ? 0 : 1;  // a mouth layer waits for its voice
    layers[l].m_nHold = 0;
  }
  return true;
}
