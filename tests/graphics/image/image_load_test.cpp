// Loading pictures by name into records: the lookup in the loose folder and
// the archive, what each format leaves in the record, masks, the messages,
// and that a failed load leaves the record as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "frame/arc.h"
#include "graphics/picture/colour_filters.h"
#include "graphics/image/image_buffer.h"
#include "graphics/image/image_load.h"
#include "graphics/scene/sprite.h"
#include "tests/support/aos_writer.h"
#include "tests/support/headless_fixture.h"
#include "tools/imgwrite/image_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One B, G, R, A value for every pixel; alpha defaults to opaque.
imgw::Picture Solid(int w, int h, uint8_t b, uint8_t g, uint8_t r, uint8_t a = 0xFF) {
  imgw::Picture p{w, h, {}};
  for (int i = 0; i < w * h; ++i) p.bgra.insert(p.bgra.end(), {b, g, r, a});
  return p;
}

// Random pixels; a transparent one has B, G, R 0 as the code keeps it.
imgw::Picture Noise(int w, int h, uint32_t seed) {
  std::mt19937 rng(seed);
  imgw::Picture p{w, h, Bytes(size_t(w) * h * 4)};
  for (size_t i = 0; i < p.bgra.size(); i += 4) {
    // One pixel in five is transparent; of the rest, one in three is opaque and the others take a
    // random alpha.
    const uint8_t a = rng() % 5 == 0 ? 0 : uint8_t(rng() % 3 == 0 ? 0xFF : rng());
    for (int c = 0; c < 3; ++c) p.bgra[i + c] = a ? uint8_t(rng()) : 0;
    p.bgra[i + 3] = a;
  }
  return p;
}

imgw::Indexed IndexedNoise(int w, int h, uint32_t seed) {
  std::mt19937 rng(seed);
  imgw::Indexed p;
  p.w = w, p.h = h;
  // Entry i is {i, 255 - i, i ^ 0x5A, 0}, so each index gives a colour of its own.
  for (int i = 0; i < 256; ++i) p.palette[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i ^ 0x5A), 0};
  for (int i = 0; i < w * h; ++i) {
    // One pixel in four has alpha 0 and index 0; the others have alpha 1 to 255 and a random
    // index.
    const uint8_t a = rng() % 4 == 0 ? 0 : uint8_t(1 + rng() % 255);
    p.index.push_back(a ? uint8_t(rng()) : 0);
    p.alpha.push_back(a);
  }
  return p;
}

class ImageLoadTest : public HeadlessTest {
 protected:
  // The record's pictures and the archive are released between tests, and g_nMonoMode, which one
  // test sets, is reset.
  void TearDown() override {
    FreeSpritePictures(&m_Rec);
    m_Arc.Close();
    g_nMonoMode = 0;
    HeadlessTest::TearDown();
  }

  // Writes into the GRP folder under the test's temporary directory.
  void Grp(const std::string& name, const Bytes& bytes) { WriteFile("GRP/" + name, bytes); }
  // Builds GRP.AOS from the members and reopens m_Arc on it, closing any archive opened earlier.
  CArc* Archive(const std::vector<aos::Member>& members) {
    Bytes bytes;
    EXPECT_TRUE(aos::BuildArchive("GRP.AOS", members, &bytes));
    m_Arc.Close();
    EXPECT_EQ(m_Arc.Open(WriteFile("GRP.AOS", bytes), 0), 1);
    return &m_Arc;
  }
  // Argument order follows LoadGraphic: kind, archive, filter flag, true-colour flag.
  void Load(const char* name, int kind = 0, CArc* arc = nullptr, int filter = 0, int trueColour = 0) {
    LoadGraphic(&m_Rec, name, kind, arc, filter, trueColour);
  }
  // Expects one box with this caption and text (`subject` after the prefix).
  void ExpectBox() { Platform().ExpectBox(IDOK); }
  // Checks only the last box shown; its text is the prefix after Sjis followed by the subject
  // unchanged.
  void CheckBox(const char8_t* caption, const std::string& subject) {
    const auto boxes = Platform().Boxes();
    ASSERT_FALSE(boxes.empty());
    const auto& box = boxes.back();
    EXPECT_EQ(box.caption, Sjis(caption));
    EXPECT_EQ(box.text, Sjis(u8"不正なグラフィック指定：") + subject);
    EXPECT_EQ(box.type, uint32_t(MB_OK));
  }
  // Copies the first bytes of the record's pixel block.
  Bytes Pixels(size_t bytes) const { return Bytes(m_Rec.m_pPixels, m_Rec.m_pPixels + bytes); }

  CSprite m_Rec{};
  CArc m_Arc;
};

TEST_F(ImageLoadTest, LooseFilesComeFirstInTheOrderAbmBmpDat) {
  // Place k holds a 1 x 1 picture of blue k; each round drops the first place.
  const char* places[] = {"loose abm", "loose bmp", "loose dat", "archive abm", "archive bmp", "archive dat"};
  // Place k gets blue 10 + k, so the first pixel shows which place the load used.
  auto picture = [](int k) { return imgw::WriteAbm32(Solid(1, 1, uint8_t(10 + k), 0, 0)); };
  for (int first = 0; first < 6; ++first) {
    SCOPED_TRACE(places[first]);
    // Each round starts from an empty folder and writes only the places from first onward.
    std::filesystem::remove_all(PathOf("GRP"));
    // The names mix case, so the lookup must ignore the case of names and extensions.
    if (first <= 0) Grp("Pic.ABM", picture(0));
    if (first <= 1) Grp("pic.bmp", picture(1));
    if (first <= 2) Grp("PIC.dat", imgw::PackDat(picture(2)));
    std::vector<aos::Member> members;
    if (first <= 3) members.push_back({"PIC.ABM", picture(3)});
    if (first <= 4) members.push_back({"pic.bmp", picture(4)});
    // The archive's packed member is always present, so the last round still finds something.
    members.push_back({"pic.DAT", imgw::PackDat(picture(5))});
    Load("pic", 0, Archive(members));
    ASSERT_EQ(m_Rec.m_nFormat, 32);
    EXPECT_EQ(m_Rec.m_pPixels[0], 10 + first);
    EXPECT_STREQ(m_Rec.m_szName, "pic");
  }
}

TEST_F(ImageLoadTest, ANameWithADotIsLookedUpAsItStands) {
  const Bytes pic = imgw::WriteAbm32(Solid(1, 1, 7, 0, 0));
  // An asked name with a dot gets no extension added, so this file must not be found for
  // "face.abm".
  Grp("face.abm.abm", pic);  // never a candidate of "face.abm"
  Grp("face.x", pic);
  Load("face.x");
  EXPECT_EQ(m_Rec.m_pPixels[0], 7);
  EXPECT_STREQ(m_Rec.m_szName, "face.x") << "the name as given";

  Load("in.arc", 0, Archive({{"IN.ARC", imgw::WriteAbm32(Solid(1, 1, 8, 0, 0))}}));
  EXPECT_EQ(m_Rec.m_pPixels[0], 8);

  ExpectBox();
  Load("face.abm");
  // Open errors name the file as asked.
  CheckBox(u8"ファイルオープンエラー", "face.abm");

  // A packed file named with its extension is read as it stands, not unpacked.
  Grp("packed.dat", imgw::PackDat(pic));
  ExpectBox();
  Load("packed.dat");
  // Read errors of loose files give the full path.
  CheckBox(u8"ファイルリードエラー", TempDir() + "GRP/packed.dat");
  EXPECT_EQ(m_Rec.m_pPixels[0], 8) << "the record kept its picture";
}

TEST_F(ImageLoadTest, MissingNamesAndNamesLeavingTheFolder) {
  WriteFile("secret.abm", imgw::WriteAbm32(Solid(1, 1, 1, 2, 3)));
  const std::string absolute = TempDir() + "secret";
  // Relative escapes with either separator, an absolute path to an existing file, a wildcard and
  // an empty name all fail to open.
  for (const char* name : {"nothing", "../secret", "..\\secret", absolute.c_str(), "*", ""}) {
    SCOPED_TRACE(name);
    ExpectBox();
    Load(name, 0, Archive({{"other.abm", imgw::WriteAbm32(Solid(1, 1, 0, 0, 0))}}));
    CheckBox(u8"ファイルオープンエラー", name);
    // The record was empty before and must stay empty.
    EXPECT_EQ(m_Rec.m_pPixels, nullptr);
    EXPECT_EQ(m_Rec.m_szName[0], '\0');
  }
}

TEST_F(ImageLoadTest, DamagedFilesLeaveTheRecordAsItWas) {
  const imgw::Picture before = Noise(5, 3, 1);
  Grp("good.abm", imgw::WriteAbm32(before));
  Load("good");
  ASSERT_EQ(m_Rec.m_nFormat, 32);
  // Marks a field no load sets, to show that a failed load writes nothing to the record.
  m_Rec.m_nLastCel = 2;
  uint8_t* const block = m_Rec.m_pPixels;

  const Bytes good32 = imgw::WriteAbm32(Noise(5, 3, 2));  // same size: its block would be reused
  Bytes badDat = imgw::PackDat(good32);
  badDat.resize(badDat.size() / 2);
  Bytes kind2 = imgw::WriteAbmKind2(4, 4, {{0, 0, Solid(4, 4, 1, 1, 1), 0}}, {{0, {0}}});
  Bytes damagedKind2 = kind2;
  // Byte 66 is the low byte of frame 0's offset.
  damagedKind2[66] = 0xF0;  // frame 0's offset past the file
  Bytes mask32 = imgw::WriteAbm32(Solid(64, 48, 1, 1, 1));
  Bytes hugeKind3 = imgw::WriteAbmKind3({Solid(1, 1, 1, 1, 1)}, {});
  // Bytes 18 and 19 and bytes 22 and 23 are the low halves of the width and height, making both
  // 32767.
  hugeKind3[18] = 0xFF, hugeKind3[19] = 0x7F;  // 32767 x 32767 frames
  hugeKind3[22] = 0xFF, hugeKind3[23] = 0x7F;
  struct Case {
    const char* what;
    const char* name;
    Bytes file;
    int kind;
  };
  const Case cases[] = {
      {"a code cut short", "cut.abm", Bytes(good32.begin(), good32.end() - 3), 0},
      {"headers cut short", "head.abm", Bytes(good32.begin(), good32.begin() + 40), 0},
      {"an offset past the file", "off.abm",
       [&] {
         Bytes b = good32;
         b[10] = 0xFF, b[11] = 0xFF;
         return b;
       }(),
       0},
      {"a bitmap whose rows leave the file", "rows.bmp",
       [] {
         Bytes b = imgw::WriteBmp24(Solid(3, 3, 1, 2, 3), true);
         b.resize(b.size() - 4);  // the last row's padding and one byte of it
         return b;
       }(),
       0},
      {"a packed file cut short", "half.dat", badDat, 0},
      {"a layered file whose frame lies outside", "lay.abm", damagedKind2, 0},
      {"a mask of another depth and size", "mask.abm", mask32, kLoadMask},
      {"frames larger than any picture", "huge.abm", hugeKind3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Grp(c.name, c.file);
    ExpectBox();
    // The name is loaded without its extension, so the lookup must find the file by its extension.
    const std::string name(c.name, std::strchr(c.name, '.'));
    Load(name.c_str(), c.kind);
    CheckBox(u8"ファイルリードエラー", TempDir() + "GRP/" + c.name);
    EXPECT_EQ(m_Rec.m_pPixels, block);
    EXPECT_EQ(Pixels(before.bgra.size()), before.bgra);
    EXPECT_EQ(m_Rec.m_nFormat, 32);
    EXPECT_EQ(m_Rec.m_nWidth, 5);
    EXPECT_EQ(m_Rec.m_nLastCel, 2);
    EXPECT_STREQ(m_Rec.m_szName, "good");
  }

  // In the archive the message names the member.
  ExpectBox();
  Load("arc", 0, Archive({{"arc.abm", Bytes(good32.begin(), good32.end() - 1)}}));
  // For an archive the message names the member, not a path.
  CheckBox(u8"ファイルリードエラー", "arc.abm");
  EXPECT_EQ(Pixels(before.bgra.size()), before.bgra);
}

TEST_F(ImageLoadTest, PackedFilesBeyondTheirLimitAreUnreadable) {
  // One byte over 4 MiB.
  Bytes big(4 * 1024 * 1024 + 1, 0);
  Grp("big.dat", big);
  ExpectBox();
  Load("big");
  CheckBox(u8"ファイルリードエラー", TempDir() + "GRP/big.dat");
  // A stream that states more than the work buffer holds.
  Bytes claims = imgw::PackDat(imgw::WriteAbm32(Solid(1, 1, 1, 1, 1)));
  // The first four bytes, read little-endian, become 0x7FFFFFFF.
  claims[0] = 0xFF, claims[1] = 0xFF, claims[2] = 0xFF, claims[3] = 0x7F;
  ExpectBox();
  Load("claims", 0, Archive({{"claims.dat", claims}}));
  CheckBox(u8"ファイルリードエラー", "claims.dat");
}

// The headers of a plain bitmap, bottom-up, with its pixels at `offBits`.
Bytes PlainHeaders(uint8_t w, uint8_t h, uint8_t bits, uint8_t offBits) {
  Bytes f(54, 0);
  f[0] = 'B', f[1] = 'M';
  f[10] = offBits;
  f[18] = w;
  f[22] = h;
  f[28] = bits;
  return f;
}

TEST_F(ImageLoadTest, BottomUpTwentyFourBitRowsArePaddedAndFlipped) {
  // 3 x 2: rows of 9 bytes and 3 of padding, the last stored row on top.
  Bytes f = PlainHeaders(3, 2, 24, 54);
  const Bytes bottom = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE};
  const Bytes top = {11, 12, 13, 14, 15, 16, 17, 18, 19, 0xEE, 0xEE, 0xEE};
  f.insert(f.end(), bottom.begin(), bottom.end());
  f.insert(f.end(), top.begin(), top.end());
  Grp("rows.bmp", f);
  Load("rows");
  EXPECT_EQ(m_Rec.m_nFormat, 24);
  EXPECT_EQ(m_Rec.m_nWidth, 3);
  EXPECT_EQ(m_Rec.m_nHeight, 2);
  // Output is top row first, 4 bytes per pixel, with alpha 255.
  EXPECT_EQ(Pixels(24), (Bytes{11, 12, 13, 255, 14, 15, 16, 255, 17, 18, 19, 255, 1, 2, 3, 255, 4, 5, 6, 255, 7,
                               8, 9, 255}));
  // Without the last row's padding the file is still whole.
  f.resize(f.size() - 3);
  Grp("rows.bmp", f);
  Load("rows");
  EXPECT_EQ(m_Rec.m_pPixels[0], 11);
}

// A plain 8-bit bitmap carries the colours its header counts (biClrUsed,
// 0 for all 256), not always a table of 256.
TEST_F(ImageLoadTest, EightBitBitmapsNeedOnlyTheColoursTheyCount) {
  // 3 x 2 bottom-up: two colours, rows of 3 indices and 1 byte of padding.
  Bytes f = PlainHeaders(3, 2, 8, 62);
  f[46] = 2;
  f.insert(f.end(), {10, 20, 30, 0, 40, 50, 60, 0});
  // Stored bottom row {1, 0, 1} and top row {0, 1, 0}, each with one byte of padding.
  f.insert(f.end(), {1, 0, 1, 0xEE, 0, 1, 0, 0xEE});
  Grp("few.bmp", f);
  Load("few");
  ASSERT_EQ(m_Rec.m_nFormat, 8);
  EXPECT_EQ(Pixels(6), (Bytes{0, 1, 0, 1, 0, 1}));
  ASSERT_NE(m_Rec.m_pPalette, nullptr);
  // Entry 0 is {10, 20, 30, 0} in blue, green, red order.
  EXPECT_EQ(m_Rec.m_pPalette[0].rgbRed, 30);
  EXPECT_EQ(m_Rec.m_pPalette[1].rgbBlue, 40);
  Load("few", 0, nullptr, 0, 1);
  ASSERT_EQ(m_Rec.m_nFormat, 24);
  // Indices 0 and 1 turn into their colours with alpha 255.
  EXPECT_EQ(Pixels(8), (Bytes{10, 20, 30, 255, 40, 50, 60, 255}));
  // A count the file cannot hold, or all 256, is a damaged file.
  for (uint8_t count : {200, 0}) {
    SCOPED_TRACE(static_cast<int>(count));
    // 200 colours need 800 table bytes and 0 means 256 (1024 bytes), both more than the file
    // holds.
    f[46] = count;
    Grp("many.bmp", f);
    ExpectBox();
    Load("many");
    CheckBox(u8"ファイルリードエラー", TempDir() + "GRP/many.bmp");
    // The record keeps the earlier load of "few".
    EXPECT_STREQ(m_Rec.m_szName, "few");
  }
}

TEST_F(ImageLoadTest, EachFormatFillsItsFields) {
  const imgw::Picture rgba = Noise(5, 3, 3);
  const imgw::Indexed indexed = IndexedNoise(5, 3, 4);
  auto opaque = [](imgw::Picture p) {
    for (size_t i = 3; i < p.bgra.size(); i += 4) p.bgra[i] = 0xFF;
    return p;
  };
  // Each plain bitmap in both row orders reads the same; top-down in the
  // engine's own form, rows unpadded.
  constexpr auto kRows = imgw::TopDownRows::kForSprites;
  for (bool bottomUp : {true, false}) {
    SCOPED_TRACE(bottomUp ? "bottom-up" : "top-down");
    Grp("p24.bmp", imgw::WriteBmp24(opaque(rgba), bottomUp, kRows));
    Load("p24");
    EXPECT_EQ(m_Rec.m_nFormat, 24);
    EXPECT_EQ(Pixels(rgba.bgra.size()), opaque(rgba).bgra);

    Grp("p8.bmp", imgw::WriteBmp8(indexed, bottomUp, kRows));
    Load("p8");
    EXPECT_EQ(m_Rec.m_nFormat, 8);
    EXPECT_EQ(Pixels(15), indexed.index);
    // A plain 8-bit bitmap gets an all-zero alpha plane.
    EXPECT_EQ(Bytes(m_Rec.m_pAlpha, m_Rec.m_pAlpha + 15), Bytes(15, 0));
    ASSERT_NE(m_Rec.m_pPalette, nullptr);
    EXPECT_EQ(m_Rec.m_pPalette[200].rgbBlue, 200);
    // Entry 200 is {200, 55, 200 ^ 0x5A}.
    EXPECT_EQ(m_Rec.m_pPalette[200].rgbGreen, 55);

    // The true-colour flag makes it 24-bit through the colour table.
    Load("p8", 0, nullptr, 0, 1);
    EXPECT_EQ(m_Rec.m_nFormat, 24);
    for (int i = 0; i < 15; ++i) {
      const auto& e = indexed.palette[indexed.index[size_t(i)]];
      EXPECT_EQ(Bytes(m_Rec.m_pPixels + i * 4, m_Rec.m_pPixels + i * 4 + 4), (Bytes{e.b, e.g, e.r, 0xFF}));
    }
    EXPECT_EQ(m_Rec.m_pAlpha, nullptr) << "no alpha plane left behind";
  }

  Grp("pi.abm", imgw::WriteAbmIndexed(indexed));
  Load("pi");
  // The indexed ABM reads as format -8 and keeps the alpha from its code.
  EXPECT_EQ(m_Rec.m_nFormat, -8);
  EXPECT_EQ(Pixels(15), indexed.index);
  EXPECT_EQ(Bytes(m_Rec.m_pAlpha, m_Rec.m_pAlpha + 15), indexed.alpha);
  EXPECT_EQ(m_Rec.m_pPalette[3].rgbRed, 3 ^ 0x5A);
  RGBQUAD* const palette = m_Rec.m_pPalette;

  Grp("p32.abm", imgw::WriteAbm32(rgba));
  Load("p32");
  EXPECT_EQ(m_Rec.m_nFormat, 32);
  EXPECT_EQ(Pixels(rgba.bgra.size()), rgba.bgra);
  // The palette pointer stays the same after a 32-bit load.
  EXPECT_EQ(m_Rec.m_pPalette, palette) << "the palette block is kept for later loads";
  // 5 x 3 pixels at 4 bytes each is 60.
  EXPECT_EQ(m_Rec.m_nPixelBytes, rgba.bgra.size());

  // An unknown format: a zero-filled block of the file's size.
  Bytes odd = imgw::WriteAbm32(rgba);
  // Offset 28 is the format field; 16 is not a format the loader decodes.
  odd[28] = 16;
  Grp("odd.abm", odd);
  Load("odd");
  EXPECT_EQ(m_Rec.m_nFormat, 16);
  EXPECT_EQ(m_Rec.m_nPixelBytes, odd.size());
  EXPECT_EQ(Pixels(odd.size()), Bytes(odd.size(), 0));
}

TEST_F(ImageLoadTest, StackedAnimationsKeepFramesAndTheirTable) {
  const std::vector<imgw::Picture> frames = {Solid(2, 2, 1, 2, 3), Noise(2, 2, 5), Noise(2, 2, 6)};
  const std::vector<imgw::Sequence> seqs = {{0, {0, 1, 2}}, {1, {2}}};
  for (int kind : {1, 3}) {
    SCOPED_TRACE(kind);
    Grp("anim.abm", kind == 1 ? imgw::WriteAbmKind1(frames, seqs) : imgw::WriteAbmKind3(frames, seqs));
    // The sequence position is set before the load to show that the load resets it.
    m_Rec.m_nSeq = 1;
    m_Rec.m_nSeqPos = 4;
    Load("anim");
    EXPECT_EQ(m_Rec.m_nFormat, kind);
    EXPECT_EQ(m_Rec.m_nFrames, 3);
    EXPECT_EQ(m_Rec.m_nSeqCount, 2);
    EXPECT_EQ(m_Rec.m_nSeq, 0);
    EXPECT_EQ(m_Rec.m_nSeqPos, 0);
    EXPECT_EQ(m_Rec.m_nHeight, 2) << "the height of one frame";
    Bytes want;
    for (const imgw::Picture& p : frames) want.insert(want.end(), p.bgra.begin(), p.bgra.end());
    EXPECT_EQ(Pixels(want.size()), want);
    EXPECT_EQ(Bytes(m_Rec.m_pSeqTable, m_Rec.m_pSeqTable + m_Rec.m_nSeqTableSize),
              (Bytes{0, 0, 3, 0, 0, 0, 1, 0, 2, 0, 0, 1, 1, 0, 2, 0}));
  }
}

TEST_F(ImageLoadTest, LayeredAnimationsGetTheirListsAndLoseThemOnAStillReload) {
  // Frames 0 and 1 form the base (byte 0), frame 2 is layer 1 and frame 3 is layer 2; sequence 1
  // has mode 2, so layer 1 is not animated.
  Grp("lay.abm", imgw::WriteAbmKind2(4, 3,
                                     {{0, 0, Solid(4, 3, 1, 1, 1), 0},
                                      {0, 0, Solid(4, 3, 2, 2, 2), 0},
                                      {1, 1, Solid(2, 1, 3, 3, 3), 1},
                                      {0, 2, Solid(1, 1, 4, 4, 4), 2}},
                                     {{0, {0, 1}}, {2, {2}}, {0, {3, 3}}}));
  Load("lay");
  ASSERT_EQ(m_Rec.m_nFormat, 2);
  EXPECT_EQ(m_Rec.m_nFrames, 4);
  EXPECT_EQ(m_Rec.m_nSeqCount, 3);
  EXPECT_EQ(Pixels(4 * 3 * 4), Bytes(48, 0)) << "the block of a layered picture stays clear";
  ASSERT_NE(m_Rec.m_ppFrames, nullptr);
  EXPECT_EQ(m_Rec.m_ppFrames[1].m_pPixels[0], 2);
  // Layer n's rest picture follows the four frames at index 4 + n - 1.
  EXPECT_EQ(m_Rec.m_ppFrames[4].m_nW, 2) << "layer 1's rest picture";
  const AbmLayerState* layer1 = GetImageFrame(&m_Rec, 1);
  ASSERT_NE(layer1, nullptr);
  EXPECT_EQ(layer1->m_nX, 1);
  EXPECT_EQ(layer1->m_bAnimate, 0u);
  // Layer 2's sequence names frame 3 twice.
  EXPECT_EQ(GetImageFrame(&m_Rec, 2)->m_nLength, 2);
  // Only layers 0 to 2 exist.
  EXPECT_EQ(GetImageFrame(&m_Rec, 3), nullptr) << "frame 3 names no layer";
  EXPECT_EQ(GetImageFrame(&m_Rec, -1), nullptr);

  // A reload of another kind frees the lists (the sanitizer sees a leak).
  Grp("still.abm", imgw::WriteAbm32(Solid(4, 3, 9, 9, 9)));
  Load("still");
  EXPECT_EQ(m_Rec.m_nFormat, 32);
  EXPECT_EQ(m_Rec.m_ppFrames, nullptr);
  EXPECT_EQ(m_Rec.m_ppLayers, nullptr);
  EXPECT_EQ(m_Rec.m_pSeqTable, nullptr);
  EXPECT_EQ(m_Rec.m_nFrames, 0);
  EXPECT_EQ(GetImageFrame(&m_Rec, 0), nullptr);
}

TEST_F(ImageLoadTest, ASameSizedReloadReusesThePixelBlock) {
  // 1024 x 600 is large enough for a reused block to be told apart from a new one.
  Grp("bg1.abm", imgw::WriteAbm32(Noise(1024, 600, 7)));
  const imgw::Picture second = Noise(1024, 600, 8);
  Grp("bg2.abm", imgw::WriteAbm32(second));
  Load("bg1");
  uint8_t* const block = m_Rec.m_pPixels;
  Load("bg2");
  EXPECT_EQ(m_Rec.m_pPixels, block);
  EXPECT_EQ(Pixels(second.bgra.size()), second.bgra);
  EXPECT_STREQ(m_Rec.m_szName, "bg2");
}

TEST_F(ImageLoadTest, MasksBecomeFullSizeEightBit) {
  imgw::Indexed full;
  full.w = 1024, full.h = 600;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 1024; ++x) full.index.push_back(uint8_t(x + 3 * y)), full.alpha.push_back(0xFF);
  Grp("full.bmp", imgw::WriteBmp8(full, true));
  Load("full", kLoadMask);
  EXPECT_EQ(m_Rec.m_nFormat, 8);
  EXPECT_EQ(Pixels(full.index.size()), full.index);

  // 640 x 480: target (x, y) takes source (x * 640 / 1024, y * 480 / 600),
  // each rounded half up.
  imgw::Indexed small;
  small.w = 640, small.h = 480;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) small.index.push_back(uint8_t(x * 7 + y * 13)), small.alpha.push_back(0xFF);
  Grp("small.bmp", imgw::WriteBmp8(small, true));
  Load("small", kLoadMask);
  ASSERT_EQ(m_Rec.m_nWidth, 1024);
  ASSERT_EQ(m_Rec.m_nHeight, 600);
  for (int y : {0, 1, 299, 598, 599})
    for (int x : {0, 1, 511, 1022, 1023})
      EXPECT_EQ(m_Rec.m_pPixels[y * 1024 + x],
                small.index[size_t((2 * y * 480 + 600) / 1200 * 640 + (2 * x * 640 + 1024) / 2048)])
          << x << ", " << y;

  // A top-down mask is not read.
  Grp("down.bmp", imgw::WriteBmp8(small, false));
  Load("down", kLoadMask);
  EXPECT_EQ(m_Rec.m_nFormat, 8);
  // It still yields a full-size 8-bit record, zero-filled.
  EXPECT_EQ(Pixels(1024 * 600), Bytes(1024 * 600, 0));

  // Another depth at the mask's size is an ordinary picture.
  const imgw::Picture deep = Noise(1024, 600, 9);
  Grp("deep.abm", imgw::WriteAbm32(deep));
  // A 32-bit picture of the mask's size loads unchanged, while one of another size fails (the 64 x
  // 48 mask case above).
  Load("deep", kLoadMask);
  EXPECT_EQ(m_Rec.m_nFormat, 32);
  EXPECT_EQ(Pixels(deep.bgra.size()), deep.bgra);
}

TEST_F(ImageLoadTest, LongNamesAreCutBetweenCharacters) {
  const Bytes pic = imgw::WriteAbm32(Solid(1, 1, 1, 1, 1));
  Grp("abcdefghijklmnopqrst.abm", pic);
  Load("abcdefghijklmnopqrst");
  // Names keep at most 15 bytes.
  EXPECT_STREQ(m_Rec.m_szName, "abcdefghijklmno");
  Grp(U8(u8"abcdefghijklmn画x.abm"), pic);
  const std::string sjis = Sjis(u8"abcdefghijklmn画x");
  Load(sjis.c_str());
  // Cutting at 15 would split the character that follows the 14 letters, so the name stops at 14
  // bytes.
  EXPECT_STREQ(m_Rec.m_szName, "abcdefghijklmn") << "never half a character";
}

TEST_F(ImageLoadTest, TheFilterRunsWhenAskedAndChosen) {
  Grp("c.abm", imgw::WriteAbm32(Solid(2, 1, 200, 10, 10)));
  // The filter needs both the load's flag and a chosen mode.
  g_nMonoMode = 1;
  Load("c");
  EXPECT_EQ(m_Rec.m_pPixels[0], 200) << "not asked";
  Load("c", 0, nullptr, 1);
  EXPECT_EQ(m_Rec.m_pPixels[0], m_Rec.m_pPixels[1]) << "grey";
  g_nMonoMode = 0;
  Load("c", 0, nullptr, 1);
  EXPECT_EQ(m_Rec.m_pPixels[0], 200) << "none chosen";
}

TEST_F(ImageLoadTest, TheWorkBufferHoldsTheFileWhenThereIsOne) {
  std::vector<uint8_t> work(kImageBufSize);
  // Packed and archived files are read through this buffer.
  g_pImageBuf = work.data();
  const imgw::Picture p = Noise(40, 30, 10);
  Grp("w.dat", imgw::PackDat(imgw::WriteAbm32(p)));
  Load("w");
  EXPECT_EQ(Pixels(p.bgra.size()), p.bgra);
  Load("w2", 0, Archive({{"w2.abm", imgw::WriteAbm32(Solid(1, 1, 4, 4, 4))}}));
  EXPECT_EQ(m_Rec.m_pPixels[0], 4);
  // Reset because work is freed when the test ends.
  g_pImageBuf = nullptr;
}

TEST_F(ImageLoadTest, ButtonsTakeStillPicturesOnly) {
  CButton button{};
  std::strcpy(button.m_szCommand, "automode");
  Grp("btn.abm", imgw::WriteAbm32(Solid(3, 6, 5, 5, 5)));
  Grp("anim.abm", imgw::WriteAbmKind3({Solid(3, 6, 5, 5, 5)}, {{0, {0}}}));
  LoadGraphic(&button, "btn", nullptr);
  EXPECT_EQ(button.m_nFormat, 32);
  EXPECT_EQ(button.m_nHeight, 6);
  EXPECT_STREQ(button.m_szName, "btn");
  ExpectBox();
  // An animated file is a read error for a button, which keeps its earlier picture and command.
  LoadGraphic(&button, "anim", nullptr);
  CheckBox(u8"ファイルリードエラー", TempDir() + "GRP/anim.abm");
  EXPECT_EQ(button.m_nFormat, 32);
  EXPECT_STREQ(button.m_szCommand, "automode");
  FreeSpritePictures(&button);
}

TEST_F(ImageLoadTest, DecodeRleBitmapFillsOnlyAWholeFittingPicture) {
  const imgw::Picture rgba = Noise(4, 3, 11);
  const imgw::Indexed indexed = IndexedNoise(4, 3, 12);
  CBuffer pic;
  ASSERT_EQ(pic.Create(CBuffer::kModeHeap, 4, 3), CBuffer::kCreateOk);
  const Bytes f32 = imgw::WriteAbm32(rgba);
  // DecodeRleBitmap writes only into an existing picture of the same size.
  EXPECT_EQ(DecodeRleBitmap(f32.data(), f32.size(), &pic), 1);
  EXPECT_EQ(Bytes(pic.m_pBits, pic.m_pBits + 48), rgba.bgra);

  const Bytes f8 = imgw::WriteAbmIndexed(indexed);
  EXPECT_EQ(DecodeRleBitmap(f8.data(), f8.size(), &pic), 1);
  for (int i = 0; i < 12; ++i) {
    const auto& e = indexed.palette[indexed.index[size_t(i)]];
    // The indexed code converts through its palette, with alpha taken from the code rather than
    // the palette's 0.
    EXPECT_EQ(Bytes(pic.m_pBits + i * 4, pic.m_pBits + i * 4 + 4), (Bytes{e.b, e.g, e.r, indexed.alpha[size_t(i)]}));
  }

  // Damaged, too large for the picture, or another format: nothing written.
  const Bytes before(pic.m_pBits, pic.m_pBits + 48);
  const Bytes cut(f32.begin(), f32.end() - 1);
  const Bytes larger = imgw::WriteAbm32(Noise(5, 3, 13));
  const Bytes bmp = imgw::WriteBmp24(Solid(4, 3, 1, 1, 1), true);
  for (const Bytes* f : {&cut, &larger, &bmp}) {
    // It returns 1 even when it writes nothing.
    EXPECT_EQ(DecodeRleBitmap(f->data(), f->size(), &pic), 1);
    EXPECT_EQ(Bytes(pic.m_pBits, pic.m_pBits + 48), before);
  }
  pic.Destroy();
}

TEST_F(ImageLoadTest, ExportHandsOverTheFileUnchanged) {
  static std::string s_name;
  static Bytes s_data;
  // Captures nothing and stores its results in statics, since only the callback's arguments carry
  // data out.
  auto writer = [](const char* fileName, const void* data, size_t size) {
    s_name = fileName;
    s_data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return 1;
  };
  const Bytes pic = imgw::WriteBmp24(Solid(2, 2, 1, 2, 3), true);
  Grp("ev01.bmp", pic);
  ExportGraphicAsBmp("ev01", nullptr, writer);
  // The writer gets the found file's name with its own extension, and the bytes unchanged.
  EXPECT_EQ(s_name, "ev01.bmp");
  EXPECT_EQ(s_data, pic);

  const Bytes abm = imgw::WriteAbm32(Solid(1, 1, 1, 1, 1));
  ExportGraphicAsBmp("ev02", Archive({{"ev02.abm", abm}}), writer);
  EXPECT_EQ(s_name, "ev02.abm");
  EXPECT_EQ(s_data, abm);

  // A packed file is no candidate.
  Grp("ev03.dat", imgw::PackDat(abm));
  s_name.clear();
  ExpectBox();
  ExportGraphicAsBmp("ev03", nullptr, writer);
  // With no candidate the export fails to open, naming the asked name, and never calls the writer.
  CheckBox(u8"ファイルオープンエラー", "ev03");
  EXPECT_EQ(s_name, "");
}

}  // namespace
