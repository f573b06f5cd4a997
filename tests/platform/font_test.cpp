// The font service against the installed Japanese gothic (tools/setup.sh
// installs one); every test skips on a machine without a Japanese face.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>

#include "platform/text/font.h"
#include "platform/text/sjis.h"

namespace {

// Names reach Font::Open and the face list as Shift JIS bytes, so each UTF-8 literal is converted
// first; the char8_t pointer is reinterpreted because plat::Utf8ToSjis takes const char*.
std::string Sjis(const char8_t* utf8) { return plat::Utf8ToSjis(reinterpret_cast<const char*>(utf8)); }

// Glyph codes are passed as one number: double-byte characters as their two bytes, lead byte high;
// single-byte ones such as 'A' or 0xB1 as themselves.
constexpr uint32_t kHiraganaA = 0x82A0;  // "あ"
constexpr uint32_t kWhiteSquare = 0x81A1;

// Weight defaults to 400, the regular weight; a null result means no face could be opened, which
// REQUIRE_FONT turns into a skip.
std::unique_ptr<plat::Font> OpenGothic(int height, int weight = 400) {
  return plat::Font::Open(Sjis(u8"ＭＳ ゴシック"), height, weight);
}

// GTEST_SKIP returns from the test body, so nothing after a failed check runs; the macro is an
// unbraced if and must stand alone as a statement.
#define REQUIRE_FONT(f) \
  if (!(f)) GTEST_SKIP() << "no Japanese face installed"

// Sums one byte of coverage per pixel, 0 to 255, so a 20 by 20 box reaches at most 102000, well
// inside int.
int Ink(const plat::Glyph& g) { return std::accumulate(g.coverage.begin(), g.coverage.end(), 0); }

TEST(FontTest, UninstalledFacesGetAJapaneseStandIn) {
  for (const char8_t* name : {u8"ＭＳ ゴシック", u8"ＭＳ 明朝", u8"NoSuchFace"}) {
    SCOPED_TRACE(reinterpret_cast<const char*>(name));
    auto font = plat::Font::Open(Sjis(name), 24, 400);
    REQUIRE_FONT(font);
    plat::Glyph g;
    EXPECT_TRUE(font->GetGlyph(kHiraganaA, &g));
    EXPECT_GT(Ink(g), 0);
    // Coverage is unpadded and row-major, one byte per black-box pixel, unlike the 32-bit-padded
    // rows GetGlyphBitmap returns.
    EXPECT_EQ(g.coverage.size(), static_cast<size_t>(g.blackBoxX) * g.blackBoxY);
    EXPECT_GT(g.cellIncX, 0);
  }
}

// Positive heights are cell heights, negative ones character heights.
// Faces opened from one file share one mapping of it (each its own would
// hold its own copy of the pages read), which goes with the last face.
TEST(FontTest, FacesOfOneFileShareOneMapping) {
  // Counts the lines of /proc/self/maps that end with the file's path; canonical resolves links,
  // because the maps file lists the resolved path.
  auto mappings = [](const std::string& file) {
    const std::string path = std::filesystem::canonical(file).string();
    std::ifstream maps("/proc/self/maps");
    int n = 0;
    for (std::string line; std::getline(maps, line);)
      n += line.size() >= path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0;
    return n;
  };
  auto first = OpenGothic(24);
  REQUIRE_FONT(first);
  auto second = OpenGothic(16, 700);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->FilePath(), first->FilePath());
  EXPECT_EQ(mappings(first->FilePath()), 1);
  // Copied before the reset, since FilePath can no longer be asked of a destroyed face.
  const std::string path = first->FilePath();
  first.reset();
  plat::Glyph g;
  // The second face still draws after the first is gone, so the shared mapping must outlive the
  // face that made it.
  EXPECT_TRUE(second->GetGlyph(kHiraganaA, &g));
  second.reset();
  EXPECT_EQ(mappings(path), 0);
}

TEST(FontTest, HeightsMeanWhatTheyMeanToTheTextCalls) {
  for (int height : {12, 16, 17, 24, 31, 48, -12, -24, -33}) {
    SCOPED_TRACE(height);
    auto font = OpenGothic(height);
    REQUIRE_FONT(font);
    const plat::FontMetrics& m = font->Metrics();
    // For -24 the character height is 24, so a face with 3 of internal leading reports a height of
    // 27.
    if (height > 0)
      EXPECT_EQ(m.height, height);
    else
      EXPECT_EQ(m.height - m.internalLeading, -height);
    EXPECT_EQ(m.ascent + m.descent, m.height);
    EXPECT_GT(m.ascent, 0);
    EXPECT_GE(m.maxCharWidth, m.aveCharWidth);
    EXPECT_GT(m.aveCharWidth, 0);
  }
}

TEST(FontTest, GlyphsStayInsideTheCellAndAbcAddsUpToTheAdvance) {
  auto font = OpenGothic(24);
  REQUIRE_FONT(font);
  const plat::FontMetrics& m = font->Metrics();
  for (uint32_t code : {kHiraganaA, kWhiteSquare, uint32_t{'A'}, uint32_t{'g'}, uint32_t{0xB1} /* half-width a */}) {
    SCOPED_TRACE(code);
    plat::Glyph g;
    EXPECT_TRUE(font->GetGlyph(code, &g));
    // originY counts up from the baseline: the black box's top may not rise above the ascent, nor
    // its bottom, originY - blackBoxY, fall below -descent.
    EXPECT_LE(g.originY, m.ascent);
    EXPECT_GE(g.originY - g.blackBoxY, -m.descent);
    plat::AbcWidth abc;
    EXPECT_TRUE(font->GetAbc(code, &abc));
    // b is unsigned; casting it keeps the sum signed, so an overhang such as a = -1, b = 22, c = 3
    // adds to 24 rather than wrapping.
    EXPECT_EQ(abc.a + static_cast<int>(abc.b) + abc.c, g.cellIncX);
  }
  plat::Glyph wide, narrow;
  font->GetGlyph(kHiraganaA, &wide);
  font->GetGlyph(0xB1, &narrow);
  EXPECT_EQ(narrow.cellIncX * 2, wide.cellIncX);  // a fixed-pitch face: half and full width
}

TEST(FontTest, BlankCharactersHaveNoInk) {
  auto font = OpenGothic(24);
  REQUIRE_FONT(font);
  for (uint32_t code : {uint32_t{' '}, uint32_t{0x8140} /* full-width space */}) {
    plat::Glyph g;
    // Starting non-empty shows that a blank glyph clears the vector rather than leaving old bytes
    // in it.
    std::vector<uint8_t> bits{1, 2, 3};
    EXPECT_EQ(font->GetGlyphBitmap(code, plat::GlyphFormat::kGray4, &g, &bits), 0u);
    EXPECT_TRUE(bits.empty());
    EXPECT_EQ(g.blackBoxX, 1);
    EXPECT_EQ(g.blackBoxY, 1);
    EXPECT_GT(g.cellIncX, 0);
  }
}

TEST(FontTest, BoldWithoutABoldFaceIsEmboldened) {
  auto regular = OpenGothic(24, 400);
  auto bold = OpenGothic(24, 700);
  REQUIRE_FONT(regular);
  plat::Glyph r, b;
  regular->GetGlyph(kHiraganaA, &r);
  bold->GetGlyph(kHiraganaA, &b);
  // Integer threshold: a regular glyph of 5000 ink needs more than 5500 when bold.
  EXPECT_GT(Ink(b), Ink(r) * 11 / 10);
  EXPECT_GE(b.cellIncX, r.cellIncX);
  EXPECT_EQ(bold->Metrics().weight, 700);
}

// The cases agree with rounding coverage * maxLevel / 255 to the nearest: for kGray4, 8 * 16 / 255
// is about 0.50 and gives 1, while 7 gives 0.44 and so 0.
TEST(FontTest, GlyphLevelsQuantiseCoverage) {
  struct Case {
    uint8_t coverage;
    plat::GlyphFormat format;
    uint8_t level;
  } cases[] = {
      {0, plat::GlyphFormat::kGray4, 0},    {7, plat::GlyphFormat::kGray4, 0},   {8, plat::GlyphFormat::kGray4, 1},
      {128, plat::GlyphFormat::kGray4, 8},  {255, plat::GlyphFormat::kGray4, 16}, {255, plat::GlyphFormat::kGray8, 64},
      {2, plat::GlyphFormat::kGray8, 1},    {1, plat::GlyphFormat::kGray8, 0},   {255, plat::GlyphFormat::kGray2, 4},
      {96, plat::GlyphFormat::kGray2, 2},
  };
  // The coverage is printed as an int because a uint8_t would be streamed as a character.
  for (const Case& c : cases) EXPECT_EQ(plat::GlyphLevel(c.coverage, c.format), c.level) << int{c.coverage};
}

// The bitmaps are laid out as the glyph-outline call gives them: rows padded
// to 32 bits, grey levels of each format, solid bits most significant first.
TEST(FontTest, GlyphBitmapsHaveTheOutlineCallsLayout) {
  auto font = OpenGothic(24);
  REQUIRE_FONT(font);
  plat::Glyph g;
  ASSERT_TRUE(font->GetGlyph(kHiraganaA, &g));
  // Grey rows take one byte per pixel, rounded up to 4 bytes (21 wide gives 24); solid rows take
  // one bit per pixel in 32-bit words (21 gives 4 bytes, 33 gives 8).
  const size_t greyPitch = (g.blackBoxX + 3) & ~3;
  const size_t solidPitch = (g.blackBoxX + 31) / 32 * 4;
  for (auto format : {plat::GlyphFormat::kGray2, plat::GlyphFormat::kGray4, plat::GlyphFormat::kGray8,
                      plat::GlyphFormat::kBitmap}) {
    SCOPED_TRACE(static_cast<int>(format));
    const bool solid = format == plat::GlyphFormat::kBitmap;
    plat::Glyph box;
    // With no vector the call only reports the size the bitmap needs.
    const uint32_t size = font->GetGlyphBitmap(kHiraganaA, format, &box, nullptr);
    EXPECT_EQ(size, (solid ? solidPitch : greyPitch) * g.blackBoxY);
    std::vector<uint8_t> bits;
    ASSERT_EQ(font->GetGlyphBitmap(kHiraganaA, format, &box, &bits), size);
    ASSERT_EQ(bits.size(), size);
    for (int y = 0; y < g.blackBoxY; ++y)
      for (int x = 0; x < g.blackBoxX; ++x) {
        const uint8_t c = g.coverage[y * g.blackBoxX + x];
        if (solid)
          ASSERT_EQ((bits[y * solidPitch + x / 8] >> (7 - x % 8)) & 1, c >= 128 ? 1 : 0);
        else
          ASSERT_EQ(bits[y * greyPitch + x], plat::GlyphLevel(c, format));
      }
  }
  // The metrics-only format returns a size of 0.
  EXPECT_EQ(font->GetGlyphBitmap(kHiraganaA, plat::GlyphFormat::kMetrics, &g, nullptr), 0u);
}

TEST(FontTest, FixedPitchListHasTheJapaneseGothicOnlyOnce) {
  auto font = OpenGothic(24);
  REQUIRE_FONT(font);
  const std::vector<std::string> names = plat::ListFixedPitchJapaneseFaces();
  ASSERT_FALSE(names.empty());
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  // Once sorted, any duplicate sits next to its twin, which adjacent_find would find.
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  // Particular names are checked only when the gothic resolves to this one file, because the faces
  // installed differ from machine to machine.
  if (std::filesystem::canonical(font->FilePath()).filename() == "ipag.ttf") {
    EXPECT_NE(std::find(names.begin(), names.end(), Sjis(u8"IPAゴシック")), names.end());
    // The proportional gothic is not of fixed pitch.
    EXPECT_EQ(std::find(names.begin(), names.end(), Sjis(u8"IPA Pゴシック")), names.end());
  }
  for (const std::string& name : names) {
    EXPECT_NE(name[0], '@');
    // Every listed name must open; it is turned back into UTF-8 only for the failure message.
    EXPECT_NE(plat::Font::Open(name, 16, 400), nullptr) << plat::SjisToUtf8(name);
  }
}

// A face is named by the one text is drawn in: a listed face by itself, one
// that is not installed by its stand-in, the face the same file gives.
TEST(FontTest, TheDrawnFaceIsNamedAsTheListNamesIt) {
  auto gothic = OpenGothic(24);
  REQUIRE_FONT(gothic);
  for (const std::string& name : plat::ListFixedPitchJapaneseFaces())
    EXPECT_EQ(plat::DrawnFaceName(name), name) << plat::SjisToUtf8(name);
  // For a name that is not drawn as itself, DrawnFaceName gives a different non-empty name, and
  // opening that name reaches the same file that opening the requested name does.
  for (const char8_t* name : {u8"ＭＳ ゴシック", u8"NoSuchFace"}) {
    SCOPED_TRACE(reinterpret_cast<const char*>(name));
    const std::string drawn = plat::DrawnFaceName(Sjis(name));
    ASSERT_FALSE(drawn.empty());
    EXPECT_NE(drawn, Sjis(name));
    auto font = plat::Font::Open(drawn, 24, 400);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->FilePath(), plat::Font::Open(Sjis(name), 24, 400)->FilePath());
  }
  if (std::filesystem::canonical(gothic->FilePath()).filename() == "ipag.ttf") {
    EXPECT_EQ(plat::DrawnFaceName(Sjis(u8"ＭＳ ゴシック")), Sjis(u8"IPAゴシック"));
  }
}

}  // namespace
