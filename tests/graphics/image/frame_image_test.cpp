/*
 * Tests DecodeFrameImage, which turns a whole image file in memory into a CFrameImage. It covers
 * still pictures (indexed or 32-bit ABM, 24-bit or 8-bit bitmaps), stacked kinds 1 and 3, and the
 * layered kind 2. Expected pixels come from the image writer's own inputs. Each test compares the
 * decoded buffer, frame list, sequence lengths and layer rectangles against the pictures that
 * built the file. Repeated decodes into one object show when a new picture replaces or reuses the
 * old state. Damaged files must leave an image decoded earlier exactly as it was.
 */
#include "graphics/image/frame_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/imgwrite/image_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Pixels whose bytes differ from frame to frame and carry every alpha kind.
imgw::Picture MakePicture(int w, int h, int seed) {
  imgw::Picture p{w, h, Bytes(size_t(w) * h * 4)};
  // Bytes follow i * 11 + seed * 37 + 1, so frames with different seeds differ byte for byte.
  for (size_t i = 0; i < p.bgra.size(); ++i) p.bgra[i] = uint8_t(i * 11 + seed * 37 + 1);
  // Alpha cycles over three pixels: 0, then 255, then i + seed. For example, byte 11 with seed 1
  // gives 12.
  for (size_t i = 3; i < p.bgra.size(); i += 4) p.bgra[i] = i % 12 == 3 ? 0 : i % 12 == 7 ? 255 : uint8_t(i + seed);
  // A fully transparent pixel's colour comes back as 0 from the code.
  for (size_t i = 3; i < p.bgra.size(); i += 4)
    if (p.bgra[i] == 0) p.bgra[i - 3] = p.bgra[i - 2] = p.bgra[i - 1] = 0;
  return p;
}

// 24-bit pictures and kind 1's raw first frame carry no alpha, so their expected pixels are the
// picture with alpha forced to 255.
imgw::Picture Opaque(imgw::Picture p) {
  for (size_t i = 3; i < p.bgra.size(); i += 4) p.bgra[i] = 255;
  return p;
}

// Empty when the buffer has no pixels, as for the layered kind or after Release. Otherwise it
// reads Width x Height x 4 bytes from the start, as packed rows.
Bytes Pixels(const CBuffer& b) {
  if (!b.m_pBits) return {};
  return Bytes(b.m_pBits, b.m_pBits + size_t(b.Width()) * b.Height() * 4);
}

Bytes Pixels(const AbmPicture& p) { return Bytes(p.m_pPixels, p.m_pPixels + size_t(p.m_nW) * p.m_nH * 4); }

// Frames concatenated in order, the layout a stacked kind's buffer is expected to have: frame i
// starts at row i * h.
Bytes Stack(const std::vector<imgw::Picture>& frames) {
  Bytes all;
  for (const imgw::Picture& f : frames) all.insert(all.end(), f.bgra.begin(), f.bgra.end());
  return all;
}

// A still image has one frame and one sequence. Sequence 0 reports 1, there is no layer rectangle,
// and the frame list is empty.
void ExpectStill(const CFrameImage& image, int kind, int w, int h) {
  EXPECT_EQ(image.m_nKind, kind);
  EXPECT_EQ(image.m_Buffer.Width(), w);
  EXPECT_EQ(image.m_Buffer.Height(), h);
  EXPECT_EQ(image.m_nFrames, 1);
  EXPECT_EQ(image.m_nSeqCount, 1);
  EXPECT_EQ(image.GetRecordData(0), 1);
  EXPECT_EQ(image.GetRect(0), nullptr);
  EXPECT_TRUE(image.m_Frames.empty());
}

// Indices are i * 17 and alpha cycles 0, 255, i * 9 over four pixels. Palette alpha 7 never
// reaches the result: each pixel takes its alpha from the file's alpha plane.
TEST(FrameImage, StillFormatsBecome32BitPixels) {
  imgw::Indexed indexed{5, 3, Bytes(15), Bytes(15), {}};
  for (int i = 0; i < 256; ++i) indexed.palette[size_t(i)] = {uint8_t(i), uint8_t(i ^ 0x55), uint8_t(255 - i), 7};
  for (size_t i = 0; i < 15; ++i) {
    indexed.index[i] = uint8_t(i * 17);
    indexed.alpha[i] = i % 4 == 0 ? 0 : i % 4 == 1 ? 255 : uint8_t(i * 9);
  }
  Bytes fromPalette(15 * 4);
  for (size_t i = 0; i < 15; ++i) {
    // A transparent run takes colour-table entry 0.
    const imgw::PaletteEntry& e = indexed.palette[indexed.alpha[i] == 0 ? 0 : indexed.index[i]];
    const uint8_t px[4] = {e.b, e.g, e.r, indexed.alpha[i]};
    std::memcpy(&fromPalette[i * 4], px, 4);
  }
  const imgw::Picture picture = MakePicture(3, 4, 1);
  struct Case {
    const char* what;
    Bytes file;
    int kind, w, h;
    Bytes pixels;
  };
  // Still kinds are -8 for indexed ABM, 32 for true-colour ABM, and 24 for 24-bit bitmaps in
  // either row order.
  const Case cases[] = {
      {"indexed", imgw::WriteAbmIndexed(indexed), -8, 5, 3, fromPalette},
      {"true colour", imgw::WriteAbm32(picture), 32, 3, 4, picture.bgra},
      // 3 pixels: 9 bytes a row and 3 of padding bottom-up, none in the
      // engine's own top-down files.
      {"24-bit bottom-up", imgw::WriteBmp24(picture, true), 24, 3, 4, Opaque(picture).bgra},
      {"24-bit top-down", imgw::WriteBmp24(picture, false, imgw::TopDownRows::kForSprites), 24, 3, 4, Opaque(picture).bgra},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFrameImage image;
    // A fresh CFrameImage per case, so no state carries over between cases.
    ASSERT_EQ(DecodeFrameImage(&image, c.file), 1);
    ExpectStill(image, c.kind, c.w, c.h);
    EXPECT_EQ(Pixels(image.m_Buffer), c.pixels);
  }
}

// Three 4 x 2 frames stack into a 4 x 6 buffer, with frame i in rows 2i and 2i + 1. Sequence 0
// lists four entries and sequence 1 lists one. Sequence 2, past the count of 2, gives 0.
TEST(FrameImage, StackedKindsPutFrameIAtRowIH) {
  const std::vector<imgw::Picture> frames = {MakePicture(4, 2, 1), MakePicture(4, 2, 2), MakePicture(4, 2, 3)};
  const std::vector<imgw::Sequence> sequences = {{0, {0, 1, 2, 1}}, {1, {2}}};
  for (int kind : {1, 3}) {
    SCOPED_TRACE(kind);
    CFrameImage image;
    ASSERT_EQ(DecodeFrameImage(&image, kind == 1 ? imgw::WriteAbmKind1(frames, sequences)
                                                 : imgw::WriteAbmKind3(frames, sequences)),
              1);
    EXPECT_EQ(image.m_nKind, kind);
    EXPECT_EQ(image.m_Buffer.Width(), 4);
    EXPECT_EQ(image.m_Buffer.Height(), 6);
    // Kind 1's first frame is stored raw and comes out opaque.
    EXPECT_EQ(Pixels(image.m_Buffer), Stack({kind == 1 ? Opaque(frames[0]) : frames[0], frames[1], frames[2]}));
    EXPECT_EQ(image.m_nFrames, 3);
    EXPECT_EQ(image.m_nSeqCount, 2);
    EXPECT_EQ(image.GetRecordData(0), 4);
    EXPECT_EQ(image.GetRecordData(1), 1);
    EXPECT_EQ(image.GetRecordData(2), 0);
    EXPECT_EQ(image.GetRect(0), nullptr);
  }
}

TEST(FrameImage, OneFrameKind1HasItsTableRightAfterTheOffset) {
  const imgw::Picture frame = MakePicture(2, 2, 4);
  // A single frame whose only sequence shows frame 0 three times.
  const Bytes file = imgw::WriteAbmKind1({frame}, {{0, {0, 0, 0}}});
  ASSERT_EQ(file[70 + 2], 3);  // the first sequence's count
  CFrameImage image;
  ASSERT_EQ(DecodeFrameImage(&image, file), 1);
  EXPECT_EQ(Pixels(image.m_Buffer), Opaque(frame).bgra);
  EXPECT_EQ(image.GetRecordData(0), 3);
}

// Layer 0: frames 0 and 1 over the whole 8 x 6 picture; layer 1: frame 2 at
// (2, 1); layer 2, a mouth layer: frame 3 at (4, 3).
struct Layered {
  std::vector<imgw::LayerFrame> frames = {{0, 0, MakePicture(8, 6, 1), 0},
                                          {0, 0, MakePicture(8, 6, 2), 0},
                                          {2, 1, MakePicture(3, 2, 3), 5},
                                          {4, 3, MakePicture(2, 2, 4), 9}};
  // Three sequences list frames {0, 1}, {2} and {3}.
  std::vector<imgw::Sequence> sequences = {{0, {0, 1}}, {0, {2}}, {2, {3}}};
  // Writes the set as a kind 2 file on an 8 x 6 canvas.
  Bytes File() const { return imgw::WriteAbmKind2(8, 6, frames, sequences); }
};

// The part of a picture under a rectangle.
Bytes Cut(const imgw::Picture& p, const FrameRect& r) {
  // Takes rows r.y to r.y + r.h - 1, each from column r.x for r.w pixels. For example, rectangle
  // {2, 1, 3, 2} on an 8-wide picture takes bytes 40-51 and 72-83.
  Bytes out;
  for (int y = r.y; y < r.y + r.h; ++y)
    out.insert(out.end(), p.bgra.begin() + (y * p.w + r.x) * 4, p.bgra.begin() + (y * p.w + r.x + r.w) * 4);
  return out;
}

// Kind 2 keeps no combined buffer. It keeps each frame as its own picture, plus, for layers 1 and
// 2, the part of frame 0 under each layer's rectangle, stored after the frames at indices 4 and 5.
TEST(FrameImage, LayeredKindKeepsFramesRestPicturesAndRectangles) {
  const Layered layered;
  CFrameImage image;
  ASSERT_EQ(DecodeFrameImage(&image, layered.File()), 1);
  EXPECT_EQ(image.m_nKind, 2);
  EXPECT_EQ(image.m_Buffer.m_pBits, nullptr);
  EXPECT_EQ(image.m_nFrames, 4);
  EXPECT_EQ(image.m_nSeqCount, 3);
  ASSERT_EQ(image.m_Frames.size(), 6u);  // 4 frames, the rest pictures of layers 1 and 2

  const FrameRect expected[] = {{0, 0, 8, 6}, {2, 1, 3, 2}, {4, 3, 2, 2}};
  // Rectangles are compared bytewise with x, y, width, height; layer 0 covers the whole canvas.
  for (int l = 0; l < 3; ++l) {
    const FrameRect* r = image.GetRect(l);
    ASSERT_NE(r, nullptr) << l;
    EXPECT_EQ(std::memcmp(r, &expected[l], sizeof *r), 0) << l;
  }
  // Below the frame count but past the layers there is no rectangle.
  EXPECT_EQ(image.GetRect(3), nullptr);
  EXPECT_EQ(image.GetRect(4), nullptr);
  EXPECT_EQ(image.GetRect(-1), nullptr);

  // Frame 2 keeps only its own 3 x 2 pixels, not a canvas-sized copy.
  EXPECT_EQ(Pixels(image.m_Frames[2]), layered.frames[2].picture.bgra);
  EXPECT_EQ(Pixels(image.m_Frames[4]), Cut(layered.frames[0].picture, expected[1]));
  EXPECT_EQ(Pixels(image.m_Frames[5]), Cut(layered.frames[0].picture, expected[2]));
  // The base frames carry holes where the layers are drawn.
  for (int f : {0, 1}) {
    // The pixel checked is the bottom-left of each rectangle. For {2, 1, 3, 2} that is row 2,
    // column 2, pixel 18, alpha byte 75, which must be 0 in both base frames.
    const AbmPicture& p = image.m_Frames[size_t(f)];
    for (const FrameRect& r : {expected[1], expected[2]})
      EXPECT_EQ(p.m_pPixels[((r.y + r.h - 1) * 8 + r.x) * 4 + 3], 0) << f;
  }
  // Sequence 0 lists the two base frames.
  EXPECT_EQ(image.GetRecordData(0), 2);
}

// An 8-bit bitmap decodes as kind 8 without its palette colours, and a fresh image gets a 6 x 4
// buffer of zeros. After a 6 x 4 ABM picture, the same decode keeps that picture's pixels because
// the size already matches.
TEST(FrameImage, EightBitFileLeavesAClearedPictureOfItsSize) {
  imgw::Indexed indexed{6, 4, Bytes(24, 3), Bytes(24, 255), {}};
  indexed.palette[3] = {9, 9, 9, 0};
  const Bytes eightBit = imgw::WriteBmp8(indexed, true);

  CFrameImage image;
  ASSERT_EQ(DecodeFrameImage(&image, eightBit), 1);
  ExpectStill(image, 8, 6, 4);
  EXPECT_EQ(Pixels(image.m_Buffer), Bytes(6 * 4 * 4, 0));

  // Of the size already there: the pixels stay as they were.
  const imgw::Picture picture = MakePicture(6, 4, 5);
  ASSERT_EQ(DecodeFrameImage(&image, imgw::WriteAbm32(picture)), 1);
  ASSERT_EQ(DecodeFrameImage(&image, eightBit), 1);
  ExpectStill(image, 8, 6, 4);
  EXPECT_EQ(Pixels(image.m_Buffer), picture.bgra);
}

// Layered then 24-bit, and stacked then 32-bit, must each end as a plain still, with no frames,
// rectangles or sequence entries left from before.
TEST(FrameImage, ANewPictureReplacesEverythingOfTheOld) {
  const imgw::Picture still = MakePicture(8, 6, 6);
  CFrameImage image;
  ASSERT_EQ(DecodeFrameImage(&image, Layered().File()), 1);
  ASSERT_EQ(DecodeFrameImage(&image, imgw::WriteBmp24(still, true)), 1);
  ExpectStill(image, 24, 8, 6);
  EXPECT_EQ(Pixels(image.m_Buffer), Opaque(still).bgra);

  ASSERT_EQ(DecodeFrameImage(&image, imgw::WriteAbmKind3({still, still}, {{0, {0, 1}}})), 1);
  ASSERT_EQ(DecodeFrameImage(&image, imgw::WriteAbm32(still)), 1);
  ExpectStill(image, 32, 8, 6);

  // A picture of the same size reuses the pixels; another size does not keep
  // the old ones.
  const uint8_t* pixels = image.m_Buffer.m_pBits;
  ASSERT_EQ(DecodeFrameImage(&image, imgw::WriteBmp24(still, false)), 1);
  // Same 8 x 6 size, so the pixel block's address is unchanged.
  EXPECT_EQ(image.m_Buffer.m_pBits, pixels);
  ASSERT_EQ(DecodeFrameImage(&image, imgw::WriteAbm32(MakePicture(3, 2, 7))), 1);
  // A 3 x 2 picture then reads back exactly, with nothing of the old 8 x 6 pixels around it.
  EXPECT_EQ(Pixels(image.m_Buffer), MakePicture(3, 2, 7).bgra);

  // Release drops pixels and frames, and sequence 0 goes back to the still value of 1.
  image.Release();
  EXPECT_EQ(image.m_Buffer.m_pBits, nullptr);
  EXPECT_TRUE(image.m_Frames.empty());
  EXPECT_EQ(image.GetRecordData(0), 1);
  EXPECT_EQ(image.GetRect(0), nullptr);
}

// Writes or reads a 32-bit field at a byte offset in host byte order; used to damage headers and
// offset tables.
void Put32(Bytes* file, size_t at, uint32_t v) { std::memcpy(file->data() + at, &v, 4); }
uint32_t Get32(const Bytes& file, size_t at) {
  uint32_t v;
  std::memcpy(&v, file.data() + at, 4);
  return v;
}

// Each case is decoded over an image that already holds a kind 3 picture: two 4 x 3 frames with
// sequence {1, 0}. A failed decode must return 0 and leave kind, frame count, sequence length and
// pixels unchanged.
TEST(FrameImage, DamagedFilesLeaveTheImageAsItWas) {
  const imgw::Picture picture = MakePicture(6, 5, 8);
  const std::vector<imgw::Picture> frames = {picture, MakePicture(6, 5, 9)};
  auto cut = [](Bytes b, size_t n) {
    b.resize(b.size() > n ? b.size() - n : 0);
    return b;
  };
  Bytes offsetOutside = imgw::WriteAbmKind3(frames, {{0, {0, 1}}});
  // The offset at byte 70 is moved one past the end of the file.
  Put32(&offsetOutside, 70, uint32_t(offsetOutside.size() + 1));
  Bytes rawCut = imgw::WriteAbmKind1(frames, {{0, {0, 1}}});
  Put32(&rawCut, 70, uint32_t(rawCut.size() - 10));  // frame 1 where frame 0's raw bytes run out
  Put32(&rawCut, 66, uint32_t(rawCut.size() - 10));
  Bytes frameHeaderOutside = Layered().File();
  // Byte 78 is set to point 5 bytes before the end, so the frame header read from there runs past
  // the file.
  Put32(&frameHeaderOutside, 66 + 4 * 3, uint32_t(frameHeaderOutside.size() - 5));
  Layered tooManyLayers;
  tooManyLayers.frames[1].layer = 1;  // four layers for three sequences
  Bytes noLayers = Layered().File();
  noLayers[56] = noLayers[57] = 0;
  Bytes huge = imgw::WriteAbm32(picture);
  // Bytes 18 and 22 are the bitmap width and height. 32767 by -32767 is far more pixels than the
  // channel code describes.
  Put32(&huge, 18, 32767);
  Put32(&huge, 22, uint32_t(-32767));
  Bytes hugeEightBit = imgw::WriteBmp8(imgw::Indexed{4, 4, Bytes(16), Bytes(16), {}}, true);
  // 30000 x 30000 at 8 bits needs rows far beyond this 4 x 4 file.
  Put32(&hugeEightBit, 18, 30000);
  Put32(&hugeEightBit, 22, 30000);
  Bytes offBits = imgw::WriteAbm32(picture);
  // The pixel-data offset at byte 10 points one past the end.
  Put32(&offBits, 10, uint32_t(offBits.size() + 1));

  struct Case {
    const char* what;
    Bytes file;
  };
  const Case cases[] = {
      {"headers cut", Bytes(offBits.begin(), offBits.begin() + 53)},
      {"index code cut", cut(imgw::WriteAbmIndexed(imgw::Indexed{6, 5, Bytes(30, 1), Bytes(30, 9), {}}), 1)},
      {"channel code cut", cut(imgw::WriteAbm32(picture), 1)},
      {"pixel data beyond the file", offBits},
      {"24-bit rows cut", cut(imgw::WriteBmp24(picture, true), 1)},
      {"top-down rows cut", cut(imgw::WriteBmp24(picture, false, imgw::TopDownRows::kForSprites), 1)},
      {"frame offset outside", offsetOutside},
      {"raw frame cut", rawCut},
      {"coded frame cut", cut(imgw::WriteAbmKind3(frames, {{0, {0}}}), 1)},
      {"frame header outside", frameHeaderOutside},
      {"more layers than sequences", tooManyLayers.File()},
      {"no layers", noLayers},
      {"size beyond its code", huge},
      {"8-bit size beyond its file", hugeEightBit},
      {"sequence table beyond the file", [&] {
         Bytes b = imgw::WriteAbmKind3(frames, {{0, {0, 1}}});
         // The value at byte 62 is pushed past the end by adding the file size to it.
         Put32(&b, 62, Get32(b, 62) + uint32_t(b.size()));
         return b;
       }()},
  };
  const imgw::Picture before = MakePicture(4, 3, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFrameImage image;
    // The starting image is decoded fresh for each case, so one case's damage cannot hide
    // another's.
    ASSERT_EQ(DecodeFrameImage(&image, imgw::WriteAbmKind3({before, before}, {{0, {1, 0}}})), 1);
    EXPECT_EQ(DecodeFrameImage(&image, c.file), 0);
    EXPECT_EQ(image.m_nKind, 3);
    EXPECT_EQ(image.m_nFrames, 2);
    EXPECT_EQ(image.GetRecordData(0), 2);
    EXPECT_EQ(Pixels(image.m_Buffer), Stack({before, before}));
  }
}

}  // namespace
