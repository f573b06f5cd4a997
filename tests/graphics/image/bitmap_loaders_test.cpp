/*
 * Tests the loaders that copy 24-bit and 8-bit bitmap files into 32-bit buffers, and the start-up
 * loaders for the name window and cell pictures. Test files come from the image writer. They are
 * either written under grp/ through the headless fixture or decoded straight from memory. Each
 * lands in a destination pre-filled with a marker pixel, so any byte a loader should leave alone
 * can be checked. The start-up tests also point the global graphics archive at a locally built
 * archive and read the message boxes the headless platform records.
 */
#include "graphics/image/bitmap_loaders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/arc.h"
#include "tests/support/aos_writer.h"
#include "tests/support/headless_fixture.h"
#include "tools/imgwrite/image_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Alpha byte of the fill that Destination writes. Copies replace only B, G and R, so every copied
// pixel still ends in this value.
constexpr uint8_t kKeptAlpha = 0x5A;
// Arbitrary handle value passed as owner to the start-up loaders and compared with the owner of
// each recorded message box.
HWND const kOwner = reinterpret_cast<HWND>(0x1234);

// Colour byte c of pixel (x, y), wrapping at 256. For example, pixel (2, 1) channel 1 is 14 + 13 +
// 61 = 88. Different steps per axis and per channel make misplaced or swapped bytes show.
uint8_t Channel(int x, int y, int c) { return uint8_t(x * 7 + y * 13 + c * 61); }

// Builds a w x h BGRA picture from Channel, with alpha x + y + 1.
imgw::Picture MakePicture(int w, int h) {
  imgw::Picture p{w, h, Bytes(size_t(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) p.bgra[(size_t(y) * w + x) * 4 + c] = c < 3 ? Channel(x, y, c) : uint8_t(x + y + 1);
  return p;
}

// Pixel (x, y) uses palette entry x * 16 + y (wrapping), and every alpha is 0xFF. Entry i is B =
// i, G = 255 - i, R = 3i, so each index gives a distinct colour.
imgw::Indexed MakeIndexed(int w, int h) {
  imgw::Indexed p{w, h, Bytes(size_t(w) * h), Bytes(size_t(w) * h, 0xFF), {}};
  for (int i = 0; i < 256; ++i) p.palette[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 0};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.index[size_t(y) * w + x] = uint8_t(x * 16 + y);
  return p;
}

// A 32-bit destination whose alpha bytes must survive every copy.
struct Destination {
  // Creates a heap buffer and fills every pixel with bytes 01 02 03 5A. Later checks compare
  // against this fill to show a region was left alone.
  Destination(int w, int h) {
    EXPECT_EQ(buffer.Create(CBuffer::kModeHeap, w, h), CBuffer::kCreateOk);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) std::memcpy(buffer.Pixel(x, y), "\x01\x02\x03\x5A", 4);
  }
  // Releases the heap pixels created in the constructor.
  ~Destination() { buffer.Destroy(); }
  CBuffer buffer;
};

// Destination pixel (x, y) holds B, G, R of picture pixel (x, y) and the
// kept alpha, over the given rectangle.
void ExpectCopied(const CBuffer& dst, const imgw::Picture& src, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Destination pixels are read through Pixel, so the check does not depend on the buffer's
      // stride. The source uses its own width as its stride.
      const uint8_t* d = dst.Pixel(x, y);
      const uint8_t* s = &src.bgra[(size_t(y) * src.w + x) * 4];
      // ASSERT stops at the first bad pixel, so a broken copy reports one coordinate rather than
      // thousands.
      ASSERT_TRUE(d[0] == s[0] && d[1] == s[1] && d[2] == s[2] && d[3] == kKeptAlpha) << x << "," << y;
    }
}

class BitmapLoadersTest : public HeadlessTest {};

// A 1022-pixel row takes 3066 bytes, padded to 3068, the next multiple of 4. The 54 bytes are the
// two standard bitmap headers. The file is loaded by name into a 1024 x 600 buffer that is larger
// on both axes.
TEST_F(BitmapLoadersTest, WideBottomUpRowsArePaddedAndAlphaIsKept) {
  const imgw::Picture picture = MakePicture(1022, 3);
  const Bytes file = imgw::WriteBmp24(picture, true);
  ASSERT_EQ(file.size(), 54u + 3068u * 3);  // 3,066 bytes a row and 2 of padding
  WriteFile("grp/wide.bmp", file);
  Destination dst(1024, 600);
  // The loader finds the file under grp/ when given only its name.
  ASSERT_EQ(LoadBitmapFile("wide.bmp", &dst.buffer), 1);
  ExpectCopied(dst.buffer, picture, 1022, 3);
  // Beyond the file's width and height the destination is untouched.
  EXPECT_EQ(std::memcmp(dst.buffer.Pixel(1022, 0), "\x01\x02\x03\x5A", 4), 0);
  EXPECT_EQ(std::memcmp(dst.buffer.Pixel(0, 3), "\x01\x02\x03\x5A", 4), 0);
}

// Each case decodes from memory into a 16 x 8 buffer. For 8-bit cases the expected picture takes
// its colours from the palette entry each index selects. It keeps MakePicture's alpha, which
// ExpectCopied ignores.
TEST_F(BitmapLoadersTest, EveryFormAndOrderComesOutTopDown) {
  struct Case {
    const char* what;
    int w, h;
    bool bottomUp;
    bool indexed;
  };
  // Rows are read padded in either order, as standard bitmaps (and our
  // writer's) store them: widths whose rows need padding and one that does not.
  const Case cases[] = {
      {"24-bit bottom-up", 3, 4, true, false},
      {"24-bit top-down", 5, 3, false, false},
      {"24-bit top-down unpadded", 4, 3, false, false},
      {"8-bit bottom-up", 5, 2, true, true},
      {"8-bit top-down", 5, 3, false, true},
      {"8-bit top-down unpadded", 8, 3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    imgw::Picture expected = MakePicture(c.w, c.h);
    Bytes file;
    if (c.indexed) {
      const imgw::Indexed indexed = MakeIndexed(c.w, c.h);
      file = imgw::WriteBmp8(indexed, c.bottomUp);
      // Index i and pixel i share row-major order, so expected pixel i takes B, G, R of
      // palette[index[i]]. For example, pixel (1, 0) uses entry 16 and becomes 16, 239, 48.
      for (size_t i = 0; i < indexed.index.size(); ++i) {
        const imgw::PaletteEntry& e = indexed.palette[indexed.index[i]];
        expected.bgra[i * 4] = e.b;
        expected.bgra[i * 4 + 1] = e.g;
        expected.bgra[i * 4 + 2] = e.r;
      }
    } else {
      file = imgw::WriteBmp24(expected, c.bottomUp);
    }
    Destination dst(16, 8);
    ASSERT_EQ(DecodeBitmapFile(file.data(), file.size(), &dst.buffer), 1);
    ExpectCopied(dst.buffer, expected, c.w, c.h);
  }
}

// A 40 x 30 picture goes into a 32 x 20 buffer, so only columns 0-31 of rows 0-19 are copied. In
// the bottom-up file those rows are the last 20 stored, so the check also shows the loader starts
// from the right end of the file.
TEST_F(BitmapLoadersTest, LargerFileIsCutToTheDestination) {
  const imgw::Picture picture = MakePicture(40, 30);
  for (bool bottomUp : {true, false}) {
    const Bytes file = imgw::WriteBmp24(picture, bottomUp);
    Destination dst(32, 20);
    ASSERT_EQ(DecodeBitmapFile(file.data(), file.size(), &dst.buffer), 1);
    // The top rows of the picture, whichever order they were stored in.
    ExpectCopied(dst.buffer, picture, 32, 20);
  }
}

// Calls the copy routines directly on a view set up over a local array: 2 x 2 at 24 bits, with
// rows of 8 bytes (6 of pixels and 2 of padding).
TEST_F(BitmapLoadersTest, CopiesWalkTheViewUpwardForANegativeHeight) {
  uint8_t rows[2][8] = {{1, 2, 3, 4, 5, 6, 0, 0}, {7, 8, 9, 10, 11, 12, 0, 0}};
  CBuffer view;
  SetupBufferHeader(&view, 2, 2, 24, rows);
  Destination dst(2, 2);
  // A height of -2 makes the copy take the view's rows from the last upward. Destination row 0
  // therefore receives stored row 1 (7, 8, 9 and 10, 11, 12).
  Copy24To32(&view, 2, -2, &dst.buffer);
  EXPECT_EQ(std::memcmp(dst.buffer.Pixel(0, 0), "\x07\x08\x09\x5A\x0A\x0B\x0C\x5A", 8), 0);
  EXPECT_EQ(std::memcmp(dst.buffer.Pixel(0, 1), "\x01\x02\x03\x5A\x04\x05\x06\x5A", 8), 0);

  // Asked for more than either picture has: cut to both.
  uint8_t indices[2][4] = {{0, 1, 0, 0}, {2, 3, 0, 0}};
  RGBQUAD palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i + 10), uint8_t(i + 20), uint8_t(i + 30), 99};
  SetupBufferHeader(&view, 2, 2, 8, indices);
  Destination small(1, 3);
  // Requesting 5 x 7 from a 2 x 2 view into a 1 x 3 destination gives 1 column and 2 rows. Index 0
  // gives palette[0] = 10, 20, 30 (0A 14 1E) and index 2 gives 12, 22, 32 (0C 16 20). Palette
  // alpha 99 is not copied, and row 2 keeps the fill.
  Copy8To32(&view, palette, 5, 7, &small.buffer);
  EXPECT_EQ(std::memcmp(small.buffer.Pixel(0, 0), "\x0A\x14\x1E\x5A", 4), 0);
  EXPECT_EQ(std::memcmp(small.buffer.Pixel(0, 1), "\x0C\x16\x20\x5A", 4), 0);
  EXPECT_EQ(std::memcmp(small.buffer.Pixel(0, 2), "\x01\x02\x03\x5A", 4), 0);
}

// Each damaged form must return 0 and leave pixel (0, 0) with its fill. The forms are: cut rows,
// an 8-bit file cut at 600 bytes, a pixel offset past the end, a zero width, and a file one byte
// short of the 54 header bytes.
TEST_F(BitmapLoadersTest, DamagedOrMissingFilesLoadNothing) {
  const Bytes good = imgw::WriteBmp24(MakePicture(6, 5), true);
  const Bytes good8 = imgw::WriteBmp8(MakeIndexed(6, 5), true);
  Bytes shortRows(good.begin(), good.end() - 1);
  Bytes shortPalette(good8.begin(), good8.begin() + 600);
  Bytes offBeyond = good;
  // Bytes 10 and 11 are the low half of the file header's pixel-data offset, making it at least
  // 65535, well past this small file.
  offBeyond[10] = 0xFF, offBeyond[11] = 0xFF;
  Bytes noWidth = good;
  // Bytes 18-21 hold the info header's width.
  std::memset(&noWidth[18], 0, 4);
  for (const Bytes& file : {shortRows, shortPalette, offBeyond, noWidth, Bytes(good.begin(), good.begin() + 53)}) {
    Destination dst(8, 8);
    EXPECT_EQ(DecodeBitmapFile(file.data(), file.size(), &dst.buffer), 0);
    EXPECT_EQ(std::memcmp(dst.buffer.Pixel(0, 0), "\x01\x02\x03\x5A", 4), 0);
  }
  Destination dst(8, 8);
  // A name with no file under grp/ loads nothing and returns 0.
  EXPECT_EQ(LoadBitmapFile("missing.bmp", &dst.buffer), 0);
}

// The start-up pictures: a view on the caller's pixels and a picture of
// the file's own size.
class StartupPicturesTest : public HeadlessTest {
 protected:
  // Exactly one box must have been shown, with text and caption converted to Shift JIS, the test's
  // owner handle and a lone OK button.
  void ExpectMessage(const char8_t* text) {
    const std::vector<plat::HeadlessPlatform::Box> boxes = Platform().Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Sjis(text));
    EXPECT_EQ(boxes[0].caption, Sjis(u8"メッセージ"));
    EXPECT_EQ(boxes[0].owner, kOwner);
    EXPECT_EQ(boxes[0].type, uint32_t(MB_OK));
  }

  // Caller's 64 x 16 area of 32-bit pixels. The name-window record's target view points straight
  // at it rather than at a copy.
  uint32_t m_Target[64 * 16] = {};
};

// A 5 x 3 ABM 32-bit file decodes into a picture of the file's own size. Its bitmap headers have
// type 'BM' (0x4D42) and a negative height, which marks top-down rows. Its pixels match the source
// byte for byte, alpha included.
TEST_F(StartupPicturesTest, NameWindowDecodesItsCode) {
  imgw::Picture picture = MakePicture(5, 3);
  WriteFile("grp/namewnd1.abm", imgw::WriteAbm32(picture));
  NameWindowRecord record;
  ASSERT_EQ(LoadNameWindow(32, 16, &record, kOwner, m_Target, 64), 1);
  ASSERT_TRUE(record.pTarget && record.pPicture);
  EXPECT_EQ(record.pTarget->m_pBits, reinterpret_cast<uint8_t*>(m_Target));
  EXPECT_EQ(record.pTarget->Width(), 64);
  EXPECT_EQ(record.pTarget->Height(), 16);
  EXPECT_EQ(record.fileHeader.bfType, 0x4D42);
  EXPECT_EQ(record.infoHeader.biWidth, 5);
  EXPECT_EQ(record.infoHeader.biHeight, -3);
  ASSERT_EQ(record.pPicture->Width(), 5);
  ASSERT_EQ(record.pPicture->Height(), 3);
  EXPECT_EQ(std::memcmp(record.pPicture->m_pBits, picture.bgra.data(), picture.bgra.size()), 0);
}

// A missing file returns 0 with no box, though the target view is still set up. A file two bytes
// short returns 0 and reports one box. ExpectBox queues the OK answer before the call that shows
// the box.
TEST_F(StartupPicturesTest, NameWindowMissingIsSilentAndDamagedIsReported) {
  NameWindowRecord record;
  EXPECT_EQ(LoadNameWindow(32, 16, &record, kOwner, m_Target, 64), 0);
  EXPECT_TRUE(record.pTarget);
  EXPECT_TRUE(Platform().Boxes().empty());

  Bytes cut = imgw::WriteAbm32(MakePicture(20, 10));
  cut.resize(cut.size() - 2);
  WriteFile("grp/namewnd1.abm", cut);
  Platform().ExpectBox(IDOK);
  EXPECT_EQ(LoadNameWindow(32, 16, &record, kOwner, m_Target, 64), 0);
  ExpectMessage(u8"名前ウインドウデータの読み込みに失敗しました。");
}

TEST_F(StartupPicturesTest, CellLoadsFromThePackedMember) {
  const imgw::Picture picture = MakePicture(7, 4);
  Bytes archive;
  ASSERT_TRUE(aos::BuildArchive("GRP.AOS", {{"msgcell1.dat", imgw::PackDat(imgw::WriteBmp24(picture, true))}}, &archive));
  CArc arc;
  ASSERT_EQ(arc.Open(WriteFile("GRP.AOS", archive), 0), 1);
  // The global archive pointer is set only around the call and cleared before any assertion. A
  // failing check therefore cannot leave it pointing at the local CArc after that is destroyed.
  g_pGrpArc = &arc;
  CellRecord record;
  // With no loose msgcell1.bmp, the loader finds the packed msgcell1.dat member.
  const int result = LoadCell("msgcell1.bmp", 32, &record, kOwner, m_Target, 64, 16);
  g_pGrpArc = nullptr;
  ASSERT_EQ(result, 1);
  EXPECT_EQ(record.bLoaded, 1);
  // The stored positive height is kept in the header, yet Pixel(x, y) gives picture row y, so the
  // rows were flipped on load.
  EXPECT_EQ(record.infoHeader.biHeight, 4);
  ASSERT_EQ(record.pPicture->Width(), 7);
  ASSERT_EQ(record.pPicture->Height(), 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 7; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(record.pPicture->Pixel(x, y)[c], Channel(x, y, c));
  EXPECT_TRUE(Platform().Boxes().empty());
}

// A top-down cell from our writer (rows padded, 7 pixels of 21 bytes) loads
// whatever its width.
TEST_F(StartupPicturesTest, TopDownCellOfAnyWidthLoads) {
  WriteFile("grp/msgcell1.bmp", imgw::WriteBmp24(MakePicture(7, 4), false));
  CellRecord record;
  ASSERT_EQ(LoadCell("msgcell1.bmp", 32, &record, kOwner, m_Target, 64, 16), 1);
  // Top-down cells keep their negative height. Rows of 21 bytes need 3 bytes of padding, which the
  // loader must step over.
  EXPECT_EQ(record.infoHeader.biHeight, -4);
  ASSERT_EQ(record.pPicture->Width(), 7);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 7; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(record.pPicture->Pixel(x, y)[c], Channel(x, y, c));
  EXPECT_TRUE(Platform().Boxes().empty());
}

TEST_F(StartupPicturesTest, CellShorterThanItsRowsIsReported) {
  Bytes file = imgw::WriteBmp24(MakePicture(7, 4), true);
  // Bottom-up rows of 7 pixels take 24 bytes each, so cutting 5 bytes removes part of the last
  // stored row.
  file.resize(file.size() - 5);
  WriteFile("grp/namecell1.bmp", file);
  CellRecord record;
  Platform().ExpectBox(IDOK);
  EXPECT_EQ(LoadCell("namecell1.bmp", 32, &record, kOwner, m_Target, 64, 16), 0);
  EXPECT_EQ(record.bLoaded, 0);
  ExpectMessage(u8"セルＢＭＰデータの読み込みに失敗しました。");
}

}  // namespace
