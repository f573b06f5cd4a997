// The picture file family's readers on bytes made here: the headers, both
// run-length codes (against a byte-at-a-time reading of their rules), the
// sequence table and the animated kinds' frames and layers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/image/abm_decode.h"
#include "graphics/image/image_file.h"
#include "tools/imgwrite/image_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes v little-endian at offset at, first growing the buffer with zero bytes when it is too
// short; for example Put32(b, 10, 0x36) on an empty buffer makes it 14 bytes long, with 36 00 00
// 00 at offsets 10 to 13.
void Put32(Bytes* b, size_t at, uint32_t v) {
  if (b->size() < at + 4) b->resize(at + 4);
  for (int i = 0; i < 4; ++i) (*b)[at + i] = uint8_t(v >> (8 * i));
}
// Same as Put32 for a 16-bit value, low byte first.
void Put16(Bytes* b, size_t at, uint16_t v) {
  if (b->size() < at + 2) b->resize(at + 2);
  (*b)[at] = uint8_t(v), (*b)[at + 1] = uint8_t(v >> 8);
}

// The 54 bytes of BMP headers with the fields the readers look at.
Bytes Headers(int32_t w, int32_t h, int8_t format, uint32_t offBits = 54) {
  // Fields are placed at offset 10 (pixel offset), 18 (width), 22 (height) and 28 (format);
  // everything else stays zero.
  Bytes b(54, 0);
  b[0] = 'B', b[1] = 'M';
  Put32(&b, 10, offBits);
  Put32(&b, 18, uint32_t(w));
  Put32(&b, 22, uint32_t(h));
  // The format goes through int16_t, so -8 is stored as 0xFFF8 and its low byte is 0xF8, the byte
  // the header test reads back as -8.
  Put16(&b, 28, uint16_t(int16_t(format)));
  return b;
}

// The channel code read one byte at a time, as its rules say.
int64_t ReferenceChannel(const Bytes& src, size_t pixels, Bytes* out) {
  // Output is 4 bytes per pixel, zero-filled; pos counts colour bytes, 3 per pixel, which go into
  // the first three slots of their pixel.
  out->assign(pixels * 4, 0);
  size_t pos = 0, i = 0;
  auto put = [&](uint8_t v, uint8_t alpha) {
    // Bytes past the last pixel are dropped, so a run that overshoots still uses its code bytes
    // but writes nothing.
    if (pos >= pixels * 3) return;
    (*out)[pos / 3 * 4 + pos % 3] = v;
    // Alpha is set only by the third byte of a pixel; for example pos 5 is pixel 1, channel 2, so
    // byte 7 gets the alpha.
    if (pos % 3 == 2) (*out)[pos / 3 * 4 + 3] = alpha;
    ++pos;
  };
  while (pos < pixels * 3) {
    // Every code is two bytes; running out before all pixels are filled is a failure.
    if (i + 2 > src.size()) return -1;
    const uint8_t c = src[i], n = src[i + 1];
    i += 2;
    // 0x00 n writes n zero bytes, each with alpha 0.
    if (c == 0x00) {
      for (int k = 0; k < n; ++k) put(0, 0);
    } else if (c == 0xFF) {
      for (int k = 0; k < n; ++k) {
        if (pos >= pixels * 3) {
          // Once the pixels are done, the rest of the run is skipped without reading it, so i may
          // pass the end of src; that is why the return value is clamped.
          i += n - k;
          break;
        }
        // A copy run cut by the end of the code before the pixels are done is a failure.
        if (i >= src.size()) return -1;
        put(src[i++], 0xFF);
      }
    } else {
      // Any other code is a single byte: n is the value and c is its alpha.
      put(n, c);
    }
  }
  // Returns the bytes used, at most the code's size.
  return int64_t(std::min(i, src.size()));
}

// Random codes with every kind of run, of a length near what `pixels` needs.
Bytes RandomChannelCode(std::mt19937& rng, size_t pixels) {
  Bytes code;
  size_t produced = 0;
  // One time in four the loop aims 9 bytes past the pixels, so some codes run past the end.
  while (produced < pixels * 3 + (rng() % 4 == 0 ? 9 : 0)) {
    switch (rng() % 4) {
      case 0: {
        // Zero runs are 0 to 11 bytes long, or 255 one time in seven.
        const uint8_t n = uint8_t(rng() % 7 == 0 ? 255 : rng() % 12);
        code.push_back(0x00), code.push_back(n);
        produced += n;
        break;
      }
      case 1: {
        // Copy runs are 0 to 12 bytes long, or 200 to 255 one time in seven, so that long runs
        // cross the end.
        const uint8_t n = uint8_t(rng() % 7 == 0 ? 200 + rng() % 56 : rng() % 13);
        code.push_back(0xFF), code.push_back(n);
        for (int k = 0; k < n; ++k) code.push_back(uint8_t(rng()));
        produced += n;
        break;
      }
      default:
        // Single codes take 1 to 254, never the two run markers.
        code.push_back(uint8_t(1 + rng() % 254)), code.push_back(uint8_t(rng()));
        ++produced;
    }
  }
  // One code in five is cut to a random shorter length to reach the failure paths.
  if (rng() % 5 == 0 && !code.empty()) code.resize(rng() % code.size());  // cut short
  return code;
}

// Each case gives the code, the pixel count, the bytes expected to be used (-1 for failure) and
// the expected output.
TEST(ChannelRle, EdgeCasesOfTheCode) {
  struct Case {
    const char* what;
    Bytes code;
    size_t pixels;
    int64_t used;
    Bytes pixelsOut;
  };
  // First case traced: the zero run of 5 fills pixel 0 with alpha 0 and the first two bytes of
  // pixel 1; the one-byte copy 0x7A completes pixel 1 with alpha 0xFF; 5 bytes are used.
  const Case cases[] = {
      {"a first code 0x00 0x05 ends a pixel and starts the next", {0x00, 0x05, 0xFF, 0x01, 0x7A}, 2, 5,
       {0, 0, 0, 0, 0, 0, 0x7A, 0xFF}},
      {"the code of the third byte sets the alpha", {0xFF, 0x02, 0x11, 0x22, 0x80, 0x40}, 1, 6, {0x11, 0x22, 0x40, 0x80}},
      {"single codes on the first two bytes do not count", {0x10, 0x11, 0x20, 0x22, 0x80, 0x40}, 1, 6,
       {0x11, 0x22, 0x40, 0x80}},
      {"a zero run completing a started pixel clears its alpha", {0xFF, 0x01, 0x33, 0x00, 0x04, 0x30, 0x99}, 2, 7,
       {0x33, 0, 0, 0, 0, 0, 0x99, 0x30}},
      {"a run ending at the last pixel", {0xFF, 0x06, 1, 2, 3, 4, 5, 6}, 2, 8, {1, 2, 3, 0xFF, 4, 5, 6, 0xFF}},
      {"a zero run past the last pixel", {0x00, 0x0A}, 1, 2, {0, 0, 0, 0}},
      {"a copy run past the last pixel", {0xFF, 0x05, 1, 2, 3, 4, 5}, 1, 7, {1, 2, 3, 0xFF}},
      {"a copy run cut by the end of the file once the pixels are done", {0xFF, 0x09, 1, 2, 3}, 1, 5,
       {1, 2, 3, 0xFF}},
      {"empty runs only use bytes", {0x00, 0x00, 0xFF, 0x00, 0x05, 0x01, 0x05, 0x02, 0x05, 0x03}, 1, 10,
       {1, 2, 3, 5}},
      {"the code ends inside a run", {0xFF, 0x06, 1, 2, 3, 4}, 2, -1, {}},
      {"the code ends between a code and its byte", {0xFF, 0x03, 1, 2, 3, 0x40}, 2, -1, {}},
      {"no code at all", {}, 1, -1, {}},
      {"no pixels need no code", {}, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes out(c.pixels * 4, 0xEE);  // exactly the pixels: a write past them is a sanitizer error
    EXPECT_EQ(DecodeChannelRle(c.code.data(), c.code.size(), out.data(), c.pixels), c.used);
    // A null output must give the same count, so checking and decoding share one walk of the code.
    EXPECT_EQ(DecodeChannelRle(c.code.data(), c.code.size(), nullptr, c.pixels), c.used) << "checking only";
    // The output is compared only on success; after a failure its contents are not checked.
    if (c.used >= 0) {
      EXPECT_EQ(out, c.pixelsOut);
    }
  }
}

// Fixed seed 7 keeps the 3000 rounds repeatable; every tenth round adds 300 pixels so that long
// runs do not always overshoot.
TEST(ChannelRle, AgreesWithAByteAtATimeReading) {
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    const size_t pixels = rng() % 40 + (round % 10 == 0 ? 300 : 0);
    const Bytes code = RandomChannelCode(rng, pixels);
    Bytes want;
    const int64_t wantUsed = ReferenceChannel(code, pixels, &want);
    // Each decode reads a copy of exactly the code's size.
    std::unique_ptr<uint8_t[]> src(new uint8_t[code.size() + 1]);
    if (!code.empty()) std::memcpy(src.get(), code.data(), code.size());
    // Same spare byte for zero pixels.
    std::unique_ptr<uint8_t[]> out(new uint8_t[pixels * 4 + 1]);
    const int64_t used = DecodeChannelRle(src.get(), code.size(), out.get(), pixels);
    ASSERT_EQ(used, wantUsed) << "round " << round;
    ASSERT_EQ(DecodeChannelRle(src.get(), code.size(), nullptr, pixels), wantUsed);
    if (used >= 0) {
      ASSERT_EQ(Bytes(out.get(), out.get() + pixels * 4), want) << "round " << round;
    }
  }
}

// Entry i is {i, i+1, i+2, 0x55}, so a decoded colour shows which index it came from.
TEST(IndexRle, IndicesAndAlphaOrColours) {
  RGBQUAD palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = RGBQUAD{uint8_t(i), uint8_t(i + 1), uint8_t(i + 2), 0x55};
  // Entry 0 gets a colour of its own, showing that zero runs use entry 0's colour.
  palette[0] = RGBQUAD{9, 8, 7, 0};
  // 2 transparent, 2 opaque, one at alpha 0x40, and a run past the end.
  const Bytes code = {0x00, 0x02, 0xFF, 0x02, 0x10, 0x20, 0x40, 0x30, 0x00, 0x09};
  const size_t pixels = 6;
  Bytes index(pixels, 0xEE), alpha(pixels, 0xEE);
  // Trace: 00 02 gives two pixels of index 0 with alpha 0; FF 02 10 20 gives indices 0x10 and 0x20
  // with alpha 0xFF; 40 30 gives index 0x30 with alpha 0x40; 00 09 fills the last pixel and
  // overshoots; all 10 bytes are used.
  EXPECT_EQ(DecodeIndexRle(code.data(), code.size(), index.data(), alpha.data(), pixels), int64_t(code.size()));
  EXPECT_EQ(index, (Bytes{0, 0, 0x10, 0x20, 0x30, 0}));
  EXPECT_EQ(alpha, (Bytes{0, 0, 0xFF, 0xFF, 0x40, 0}));

  Bytes colours(pixels * 4, 0xEE);
  // With a palette the output is 4 bytes per pixel in the palette's field order, with the alpha
  // taken from the code rather than the entry's 0x55.
  EXPECT_EQ(DecodeIndexRle(code.data(), code.size(), colours.data(), nullptr, pixels, palette), int64_t(code.size()));
  // A zero run takes entry 0's colour with alpha 0.
  EXPECT_EQ(colours, (Bytes{9, 8, 7, 0, 9, 8, 7, 0, 0x10, 0x11, 0x12, 0xFF, 0x20, 0x21, 0x22, 0xFF, 0x30, 0x31,
                            0x32, 0x40, 9, 8, 7, 0}));

  // Five bytes end after 0x10, one byte short of the copy run.
  EXPECT_EQ(DecodeIndexRle(code.data(), 5, nullptr, nullptr, pixels), -1) << "cut inside the copy run";
  // Nine bytes end after the last 0x00 code and before its count, while pixel 5 is still
  // unwritten.
  EXPECT_EQ(DecodeIndexRle(code.data(), 9, nullptr, nullptr, pixels), -1) << "cut before the last byte";
}

TEST(ImageHeader, SizesAreCheckedAgainstTheFile) {
  // Builds a 4 x 4 animated file: 1 at offset 56, the frame count at 58 and the table size at 62,
  // padded to fileSize; frame offsets start at 66, four bytes each, and the table follows them.
  auto animated = [](int8_t kind, uint16_t frames, uint32_t tableSize, size_t fileSize) {
    Bytes b = Headers(4, 4, kind);
    Put16(&b, 56, 1);
    Put16(&b, 58, frames);
    Put32(&b, 62, tableSize);
    b.resize(fileSize, 0);
    return b;
  };
  // An 8-bit file needs 1024 palette bytes after the 54 header bytes.
  Bytes palette8 = Headers(2, 2, 8);
  palette8.resize(54 + 1024);
  struct Case {
    const char* what;
    Bytes file;
    bool ok;
  };
  // Table bounds traced: with one frame the offsets take 66 to 69 and the table starts at 70, so a
  // table of 8 ends at 78; 77 bytes are too few and 78 are enough.
  const Case cases[] = {
      {"headers only, 32-bit", Headers(3, 2, 32), true},
      {"shorter than the headers", Bytes(53, 0), false},
      {"width 0", Headers(0, 2, 32), false},
      {"negative width", Headers(-3, 2, 32), false},
      {"height 0", Headers(3, 0, 32), false},
      {"width beyond 32767", Headers(32768, 2, 32), false},
      {"height below -32767", Headers(3, -32768, 32), false},
      {"the lowest height", Headers(3, int32_t(0x80000000u), 32), false},
      {"8-bit with its palette", palette8, true},
      {"8-bit without its palette", Headers(2, 2, 8), false},
      {"-8 without its palette", Headers(2, 2, -8), false},
      {"kind 1 with one frame and an empty table", animated(1, 1, 0, 70), true},
      {"kind 3 whose frame table leaves the file", animated(3, 2, 0, 70), false},
      {"kind 2 whose sequence table leaves the file", animated(2, 1, 8, 77), false},
      {"kind 2 whose sequence table ends with the file", animated(2, 1, 8, 78), true},
      {"kind 1 with a table size near 4 GiB", animated(1, 1, 0xFFFFFFF0u, 70), false},
      {"an animated kind without frames", animated(1, 0, 0, 66), false},
      {"an unknown format reads as it is", Headers(3, 2, 16), true},
  };
  for (const Case& c : cases) {
    ImageHeader h{};
    EXPECT_EQ(ReadImageHeader(c.file.data(), c.file.size(), &h), c.ok) << c.what;
  }

  // A positive height means bottom-up, and the pixel offset is kept as stored.
  ImageHeader h{};
  Bytes up = Headers(5, 7, 24, 60);
  ASSERT_TRUE(ReadImageHeader(up.data(), up.size(), &h));
  EXPECT_EQ(h.nWidth, 5);
  EXPECT_EQ(h.nHeight, 7);
  EXPECT_TRUE(h.bBottomUp);
  EXPECT_EQ(h.nOffBits, 60u);
  EXPECT_EQ(h.nFormat, 24);
  // A height of -7 reads as 7 and top-down.
  Bytes down = Headers(5, -7, -8);
  down.resize(54 + 1024);
  ASSERT_TRUE(ReadImageHeader(down.data(), down.size(), &h));
  EXPECT_EQ(h.nHeight, 7);
  EXPECT_FALSE(h.bBottomUp);
  EXPECT_EQ(h.nFormat, -8) << "the low byte 0xF8 as a signed byte";
}

TEST(SequenceTable, RecordsAreFoundByWalkingTheOnesBefore) {
  // {x, mode 2, k 2, 5, 6}, {x, mode 0, k 0}, {x, mode 1, k 1, 9}
  const Bytes table = {0, 2, 2, 0, 5, 0, 6, 0, 0, 0, 0, 0, 0, 1, 1, 0, 9, 0};
  int mode = -1;
  const uint8_t* frames = nullptr;
  // The frames pointer points just past the 4-byte record head.
  EXPECT_EQ(SequenceLength(table.data(), table.size(), 0, &mode, &frames), 2);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(frames, table.data() + 4);
  // The mode and frames outputs are optional.
  EXPECT_EQ(SequenceLength(table.data(), table.size(), 1, &mode), 0);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(SequenceLength(table.data(), table.size(), 2, &mode, &frames), 1);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(frames[0], 9);
  EXPECT_EQ(SequenceLength(table.data(), table.size(), 3), 0) << "past the last record";
  // Dropping the last byte leaves record 2 ending at 18 in a 17-byte table.
  EXPECT_EQ(SequenceLength(table.data(), table.size() - 1, 2), 0) << "its frames leave the table";
  // A negative index yields 0, the same as an index past the last record.
  EXPECT_EQ(SequenceLength(table.data(), table.size(), -1), 0);
}

// Fills w * h pixels with one B, G, R, A value.
imgw::Picture Solid(int w, int h, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  imgw::Picture p{w, h, {}};
  for (int i = 0; i < w * h; ++i) p.bgra.insert(p.bgra.end(), {b, g, r, a});
  return p;
}

TEST(AbmFrames, KindOneWithOneFrameHasItsTableAt70) {
  // Hand-made: 2 x 1, one raw frame at 74, the table {0, 0, 1, 0, 0, 0} at 70.
  Bytes f = Headers(2, -1, 1);
  Put16(&f, 56, 1);
  Put16(&f, 58, 1);
  Put32(&f, 62, 6);
  Put32(&f, 66, 76);
  f.insert(f.end(), {0, 0, 1, 0, 0, 0});
  // Raw frame data is 3 bytes per pixel; the decoder adds alpha 0xFF to each pixel.
  f.insert(f.end(), {1, 2, 3, 4, 5, 6});
  ImageHeader h{};
  ASSERT_TRUE(ReadImageHeader(f.data(), f.size(), &h));
  EXPECT_EQ(h.nSeqTableOffset, 70u);
  EXPECT_EQ(SequenceLength(f.data() + h.nSeqTableOffset, h.nSeqTableSize, 0), 1);
  Bytes out(8);
  ASSERT_TRUE(DecodeAbmFrames(f.data(), f.size(), h, out.data()));
  EXPECT_EQ(out, (Bytes{1, 2, 3, 0xFF, 4, 5, 6, 0xFF}));

  f.pop_back();  // the raw frame is a byte short
  // The header reader still accepts the file; only the frame decode sees the missing byte.
  ASSERT_TRUE(ReadImageHeader(f.data(), f.size(), &h));
  EXPECT_FALSE(DecodeAbmFrames(f.data(), f.size(), h, out.data()));
}

TEST(AbmFrames, StackedFramesAndOffsetsOutsideTheFile) {
  const std::vector<imgw::Picture> frames = {Solid(3, 2, 10, 20, 30, 0xFF), Solid(3, 2, 40, 50, 60, 0x80),
                                             Solid(3, 2, 0, 0, 0, 0)};
  for (int kind : {1, 3}) {
    SCOPED_TRACE(kind);
    Bytes f = kind == 1 ? imgw::WriteAbmKind1(frames, {{0, {0, 1, 2}}}) : imgw::WriteAbmKind3(frames, {{0, {0, 1, 2}}});
    ASSERT_FALSE(f.empty());
    ImageHeader h{};
    ASSERT_TRUE(ReadImageHeader(f.data(), f.size(), &h));
    EXPECT_EQ(h.nFrames, 3);
    // Three frames of 3 x 2 pixels, 4 bytes each, stacked one after another.
    Bytes out(3 * 6 * 4);
    ASSERT_TRUE(DecodeAbmFrames(f.data(), f.size(), h, out.data()));
    Bytes want;
    for (const imgw::Picture& p : frames) want.insert(want.end(), p.bgra.begin(), p.bgra.end());
    EXPECT_EQ(out, want);

    Bytes moved = f;
    // Frame 2's offset is moved one past the end of the file.
    Put32(&moved, 66 + 4 * 2, uint32_t(f.size() + 1));
    EXPECT_FALSE(DecodeAbmFrames(moved.data(), moved.size(), h, out.data()));
    Bytes cut(f.begin(), f.end() - 1);
    EXPECT_FALSE(DecodeAbmFrames(cut.data(), cut.size(), h, out.data()));
  }
}

// Decodes a layered file into its picture and layer lists and frees the pixel blocks with
// std::free when destroyed.
struct Layered {
  explicit Layered(const Bytes& f) : file(f) {
    ok = ReadImageHeader(file.data(), file.size(), &h);
    if (!ok) return;
    // One picture per frame plus one rest picture per layer after layer 0; one layer state per
    // sequence.
    pictures.assign(size_t(h.nFrames) + h.nSeqCount - 1, AbmPicture{});
    layers.assign(h.nSeqCount, AbmLayerState{});
    ok = DecodeAbmLayered(file.data(), file.size(), h, pictures.data(), layers.data());
  }
  ~Layered() {
    for (AbmPicture& p : pictures) std::free(p.m_pPixels);
  }
  const uint8_t* Px(int picture, int x, int y) const {
    const AbmPicture& p = pictures[size_t(picture)];
    // Rows are m_nW pixels wide, 4 bytes per pixel.
    return p.m_pPixels + (size_t(y) * p.m_nW + x) * 4;
  }
  Bytes file;
  ImageHeader h{};
  bool ok = false;
  std::vector<AbmPicture> pictures;
  std::vector<AbmLayerState> layers;
};

// A 6 x 4 base in two frames, then layers 1 to 3 of one or two frames each.
std::vector<imgw::LayerFrame> FourLayers() {
  // Each entry is x, y, picture and layer byte; a new layer starts only when the byte changes, so
  // 7, 0, 5, 0, 0 gives layers 0, 1, 2, 3, 3.
  return {
      {0, 0, Solid(6, 4, 1, 1, 1, 0xFF), 7},  // layer 0 (the byte's value does not matter)
      {0, 0, Solid(6, 4, 2, 2, 2, 0xFF), 7},
      {1, 1, Solid(2, 2, 3, 3, 3, 0xFF), 0},  // layer 1
      {4, 2, Solid(2, 2, 4, 4, 4, 0xFF), 5},  // layer 2
      {4, 0, Solid(1, 1, 5, 5, 5, 0xFF), 0},  // layer 3
      {2, 0, Solid(2, 1, 6, 6, 6, 0xFF), 0},  // layer 3: its rectangle wins
  };
}

TEST(AbmLayered, LayersRestPicturesHolesAndStates) {
  // Sequence 0 (mode 0) is the base; sequences 1 to 3 (modes 0, 2, 1) belong to layers 1 to 3, and
  // their lengths give 2, 1 and 3.
  const std::vector<imgw::Sequence> seqs = {{0, {0, 1}}, {0, {0, 2}}, {2, {3}}, {1, {4, 5, 0}}};
  Layered l(imgw::WriteAbmKind2(6, 4, FourLayers(), seqs));
  ASSERT_TRUE(l.ok);
  // Six frames plus one rest picture for each of layers 1 to 3.
  ASSERT_EQ(l.pictures.size(), 6u + 3u);

  // Layer numbers by changes of the byte; each keeps its last frame's rectangle.
  EXPECT_EQ(l.layers[0].m_nW, 6);
  EXPECT_EQ(l.layers[1].m_nX, 1);
  EXPECT_EQ(l.layers[2].m_nX, 4);
  EXPECT_EQ(l.layers[2].m_nY, 2);
  EXPECT_EQ(l.layers[3].m_nX, 2);
  EXPECT_EQ(l.layers[3].m_nW, 2);
  // Lengths from the layer's sequence, animate 0 for the mouth mode 2.
  EXPECT_EQ(l.layers[0].m_nLength, 2);
  EXPECT_EQ(l.layers[1].m_nLength, 2);
  EXPECT_EQ(l.layers[2].m_nLength, 1);
  EXPECT_EQ(l.layers[3].m_nLength, 3);
  EXPECT_EQ(l.layers[1].m_bAnimate, 1u);
  EXPECT_EQ(l.layers[2].m_bAnimate, 0u);
  EXPECT_EQ(l.layers[3].m_bAnimate, 1u);

  // Rest pictures: the base's pixels under each layer, taken before the holes.
  for (int layer = 1; layer <= 3; ++layer) {
    // Rest pictures follow the frames: layer n's rest picture is at 6 + n - 1.
    const AbmPicture& rest = l.pictures[size_t(6 + layer - 1)];
    EXPECT_EQ(rest.m_nW, l.layers[size_t(layer)].m_nW);
    EXPECT_EQ(rest.m_nH, l.layers[size_t(layer)].m_nH);
    EXPECT_EQ(l.Px(6 + layer - 1, 0, 0)[0], 1) << "layer " << layer;
  }
  // Holes in the frames of sequence 0 (0 and 1) under layers 1 and 2, not 3.
  for (int f : {0, 1}) {
    // (1, 1) lies in layer 1's rectangle at (1, 1) of size 2 x 2; (5, 3) lies in layer 2's
    // rectangle at (4, 2).
    EXPECT_EQ(l.Px(f, 1, 1)[3], 0);
    EXPECT_EQ(l.Px(f, 2, 2)[3], 0);
    EXPECT_EQ(l.Px(f, 5, 3)[3], 0);
    EXPECT_EQ(l.Px(f, 3, 0)[3], 0xFF) << "layer 3 cuts no hole";
    // Outside the holes each base frame keeps its own value, 1 or 2.
    EXPECT_EQ(l.Px(f, 0, 0)[0], f + 1);
    // (3, 1) lies in no layer's rectangle.
    EXPECT_EQ(l.Px(f, 3, 1)[3], 0xFF);
  }
  EXPECT_EQ(l.Px(2, 0, 0)[0], 3) << "the layers' own frames keep their pixels";
}

TEST(AbmLayered, RectanglesOutsideTheirPicturesAreClipped) {
  // Layer 1 hangs over the base's right and bottom edges and starts left of
  // it; sequence 0 names a layer frame (smaller than the hole) and an index
  // past the pictures.
  std::vector<imgw::LayerFrame> frames = {
      {0, 0, Solid(4, 3, 1, 1, 1, 0xFF), 0},
      {-2, 1, Solid(3, 1, 2, 2, 2, 0xFF), 1},
      {3, 2, Solid(5, 5, 3, 3, 3, 0xFF), 1},
  };
  // Frames 1 and 2 share byte 1, so layer 1 takes frame 2's rectangle at (3, 2), 5 x 5; index
  // 60000 in sequence 0 must not stop the decode.
  Layered l(imgw::WriteAbmKind2(4, 3, frames, {{0, {0, 1, 60000}}, {0, {1, 2}}}));
  ASSERT_TRUE(l.ok);
  // With three frames, picture 3 is layer 1's rest picture.
  const AbmPicture& rest = l.pictures[3];
  ASSERT_EQ(rest.m_nW, 5);
  ASSERT_EQ(rest.m_nH, 5);
  // Rest (0, 0) is base (3, 2), the only overlap with the 4 x 3 base; other rest pixels stay
  // transparent.
  EXPECT_EQ(l.Px(3, 0, 0)[3], 0xFF) << "base (3, 2) is inside";
  EXPECT_EQ(l.Px(3, 1, 0)[3], 0) << "past the base's right edge nothing is copied";
  EXPECT_EQ(l.Px(3, 0, 1)[3], 0);
  EXPECT_EQ(l.Px(0, 3, 2)[3], 0) << "the hole, cut to the base";
  EXPECT_EQ(l.Px(0, 2, 2)[3], 0xFF);
  EXPECT_EQ(l.Px(1, 0, 0)[3], 0xFF) << "frame 1 (3 x 1) lies above the hole";
}

// Only a change of the layer byte starts a layer: a layer that no frame
// reaches stays empty, and the others are whole.
TEST(AbmLayered, ALayerWithoutAFrameIsEmpty) {
  // Five sequences against four layer changes: layer 4 is never started.
  Layered l(imgw::WriteAbmKind2(6, 4, FourLayers(), {{0, {0, 1}}, {0, {2}}, {0, {3}}, {0, {4}}, {0, {0}}}));
  ASSERT_EQ(l.h.nSeqCount, 5);
  ASSERT_TRUE(l.ok);
  ASSERT_EQ(l.pictures.size(), 6u + 4u);
  EXPECT_EQ(l.layers[3].m_nX, 2);
  EXPECT_EQ(l.layers[3].m_nW, 2);
  EXPECT_EQ(l.layers[4].m_nW, 0);
  EXPECT_EQ(l.layers[4].m_nH, 0);
  // Its length still comes from sequence 4, which names one frame.
  EXPECT_EQ(l.layers[4].m_nLength, 1);
  EXPECT_EQ(l.pictures[9].m_nW, 0) << "its rest picture is empty";
  EXPECT_EQ(l.pictures[9].m_nH, 0);
  EXPECT_EQ(l.Px(0, 1, 1)[3], 0) << "the other layers' holes are cut";
  EXPECT_EQ(l.Px(0, 0, 0)[0], 1);
}

TEST(AbmLayered, DamagedFilesLeaveNothingAllocated) {
  // One sequence per layer, so the count at 56 matches the four layer changes in good.
  const std::vector<imgw::Sequence> seqs = {{0, {0}}, {0, {2}}, {0, {3}}, {0, {4}}};
  const Bytes good = imgw::WriteAbmKind2(6, 4, FourLayers(), seqs);
  auto withFrameOffset = [&](int i, uint32_t v) {
    Bytes b = good;
    // Frame i's offset is stored at 66 + 4 * i.
    Put32(&b, 66 + 4 * size_t(i), v);
    return b;
  };
  auto withCount = [&](size_t at, uint16_t v) {
    Bytes b = good;
    Put16(&b, at, v);
    return b;
  };
  auto withFrameField = [&](int i, int field, int32_t v) {
    Bytes b = good;
    // Reads the low three bytes of frame i's offset and writes a 4-byte field at that offset plus
    // 4 * field.
    const uint32_t at = uint32_t(b[66 + 4 * i]) | uint32_t(b[67 + 4 * i]) << 8 | uint32_t(b[68 + 4 * i]) << 16;
    Put32(&b, at + 4 * size_t(field), uint32_t(v));
    return b;
  };
  struct Case {
    const char* what;
    Bytes file;
  };
  const Case cases[] = {
      {"a frame offset past the file", withFrameOffset(5, uint32_t(good.size()) + 4)},
      {"a frame header cut by the end", withFrameOffset(5, uint32_t(good.size()) - 10)},
      {"more layer changes than layers", withCount(56, 3)},
      {"a negative frame width", withFrameField(2, 2, -1)},
      {"a frame larger than 32767", withFrameField(3, 3, 40000)},
      {"a frame larger than its code", withFrameField(4, 3, 300)},
      {"the last frame's code cut", Bytes(good.begin(), good.end() - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImageHeader h{};
    // A file the header reader already rejects is skipped; only decode failures are checked here.
    if (!ReadImageHeader(c.file.data(), c.file.size(), &h)) continue;
    // With max, a count of 0 still gets one layer slot, and the picture count cannot go below
    // nFrames.
    std::vector<AbmPicture> pictures(size_t(h.nFrames) + std::max(h.nSeqCount, uint16_t(1)) - 1);
    std::vector<AbmLayerState> layers(std::max(h.nSeqCount, uint16_t(1)));
    EXPECT_FALSE(DecodeAbmLayered(c.file.data(), c.file.size(), h, pictures.data(), layers.data()));
    // A failed decode must leave every pixel pointer null, with nothing to free.
    for (const AbmPicture& p : pictures) EXPECT_EQ(p.m_pPixels, nullptr);
  }
  // The undamaged file decodes, so each case fails only because of its own change.
  Layered ok(good);
  EXPECT_TRUE(ok.ok);
}

}  // namespace
