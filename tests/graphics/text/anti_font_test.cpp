// The anti-aliased text: the block reduction, the cache, the font rules,
// the advances and edges of DrawText, the inline icons, and one line of real
// text against a golden picture.
//
// The golden picture (golden/anti_font_line.pgm) is the red channel of the
// line's rectangle drawn with IPAGothic (fonts-ipafont-gothic). After a
// change that is meant to alter the drawn text, write it anew with
//   QEL_WRITE_GOLDEN=1 qel_tests_graphics --gtest_filter=AntiFontTest.LineMatchesGolden
// and look at the picture before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "frame/program_resources.h"
#include "graphics/text/anti_font.h"
#include "graphics/text/anti_font_reduce.h"
#include "graphics/text/gdi_text.h"
#include "graphics/text/glyph_blend.h"
#include "platform/text/font.h"
#include "tests/support/headless_fixture.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 600;
using Picture = std::vector<uint8_t>;

Picture Blank() { return Picture(size_t{kWidth} * kHeight * 4, 0); }

// Distinct bytes everywhere: a write anywhere shows.
Picture Patterned() {
  Picture p(size_t{kWidth} * kHeight * 4);
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
  return p;
}

LOGFONTA Font(const char* face, int height, int weight = FW_BOLD) {
  LOGFONTA lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// The caller's DC with the same font at its normal size, as SetFont is given it.
class MeasuringDc {
 public:
  explicit MeasuringDc(const LOGFONTA& lf) : m_hFont(CreateFontIndirectA(&lf)) { SelectObject(&m_Dc, m_hFont); }
  ~MeasuringDc() { DeleteObject(m_hFont); }
  MeasuringDc(const MeasuringDc&) = delete;
  MeasuringDc& operator=(const MeasuringDc&) = delete;
  HDC dc() { return &m_Dc; }
  HFONT font() const { return m_hFont; }

 private:
  HDC__ m_Dc;
  HFONT m_hFont;
};

std::vector<uint8_t> CellOf(uint32_t code) {
  const uint8_t* cell = nullptr;
  const uint32_t size = g_AntiFont.GetGlyph(code, nullptr, &cell);
  return cell ? std::vector<uint8_t>(cell, cell + size) : std::vector<uint8_t>{};
}

class AntiFontTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    m_nOldMmx = g_App.m_bUseMmx;
    g_App.m_bUseMmx = 0;
    g_AntiFont.Release();
    g_AntiFont.Init(nullptr, nullptr);
  }
  void TearDown() override {
    g_AntiFont.Release();
    g_App.m_bUseMmx = m_nOldMmx;
    HeadlessTest::TearDown();
  }
  // A measuring DC without a font measures nothing: the cell is the height
  // plus 1 wide, whatever the face.
  void UseFont(int height, const char* face = "IPAGothic") {
    LOGFONTA lf = Font(face, height);
    g_AntiFont.SetFont(&lf, nullptr);
  }
  static bool HaveFont() {
    std::unique_ptr<plat::Font> f = plat::Font::Open("IPAGothic", 20, FW_BOLD);
    return f != nullptr;
  }
  int m_nOldMmx = 0;
};

// ---- the block reduction ----

// A 3-byte-a-pixel picture whose red bytes follow `red`, stored top-down or
// bottom-up.
struct WorkPicture {
  std::vector<uint8_t> bytes;
  HDC__ dc;
  WorkPicture(int w, int h, bool bottomUp, int (*red)(int x, int y)) : bytes(size_t(w) * h * 3, 0) {
    dc.nWidth = w;
    dc.nHeight = h;
    dc.nBytesPerPixel = 3;
    dc.nStride = bottomUp ? -3 * w : 3 * w;
    dc.pBits = bottomUp ? bytes.data() + size_t(3 * w) * (h - 1) : bytes.data();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = dc.pBits + ptrdiff_t(y) * dc.nStride + 3 * x;
        p[0] = 7;  // blue and green never count
        p[1] = 9;
        p[2] = static_cast<uint8_t>(red(x, y));
      }
  }
};

TEST(ReduceGlyphTest, BlocksAndTheRightEdge) {
  struct Case {
    const char* name;
    int w, h;
    bool bottomUp;
    int (*red)(int, int);
    int cellWidth, cellHeight;
    std::vector<std::vector<int>> rows;  // the first rows; every other is 0
  } cases[] = {
      // The last three columns inside the cell take 3, 2 and 1 of their
      // block's columns; the rounding columns past the cell width stay 0;
      // rows past the picture's 8 count as no ink.
      {"full ink", 32, 8, false, [](int, int) { return 255; }, 6, 2,
       {{255, 255, 255, 255, 255, 255, 0, 0}, {255, 255, 255, 255, 255, 255, 0, 0}}},
      // Columns 0, 80, 160, 240 in every block: 1920 / 16 whole, then 960 / 12,
      // 320 / 8 and 0 / 4 at the edge.
      {"ramp", 32, 4, false, [](int x, int) { return (x % 4) * 80; }, 6, 1, {{120, 120, 120, 80, 40, 0, 0, 0}}},
      // A 20-pixel picture ends inside column 4's block: what lies past it is no ink.
      {"narrow picture", 20, 4, false, [](int, int) { return 255; }, 7, 1, {{255, 255, 255, 255, 255, 0, 0, 0}}},
      // One pixel: 255 / 16 in its block, rows counted from the top either way.
      {"one pixel", 32, 32, false, [](int x, int y) { return x == 5 && y == 6 ? 255 : 0; }, 8, 8,
       {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 15, 0, 0, 0, 0, 0, 0}}},
      {"one pixel bottom-up", 32, 32, true, [](int x, int y) { return x == 5 && y == 6 ? 255 : 0; }, 8, 8,
       {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 15, 0, 0, 0, 0, 0, 0}}},
      // Means truncated: a cell 2 wide takes columns 0-1 of block 0 (60 / 8)
      // and column 4 of block 1 (44 / 4).
      {"truncation", 8, 4, false, [](int x, int y) { return x + 4 * y + 1; }, 2, 1, {{7, 11, 0, 0, 0, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkPicture picture(c.w, c.h, c.bottomUp, c.red);
    const int columns = GlyphCellColumns(c.cellWidth), rows = GlyphCellRows(c.cellHeight);
    std::vector<uint8_t> cell(size_t(columns) * rows, 0xAA);
    ReduceGlyph(picture.dc, c.cellWidth, c.cellHeight, cell.data());
    for (int r = 0; r < rows; ++r)
      for (int col = 0; col < columns; ++col) {
        const int want = r < static_cast<int>(c.rows.size()) ? c.rows[r][col] : 0;
        EXPECT_EQ(cell[size_t(r) * columns + col], want) << "row " << r << " column " << col;
      }
  }
}

// ---- font rules ----

TEST_F(AntiFontTest, CellWidthIsTheWiderOfTheTwoCharacters) {
  if (!HaveFont()) GTEST_SKIP() << "IPAGothic is not installed";
  for (int height : {12, 20, 24, 40}) {
    SCOPED_TRACE(height);
    LOGFONTA lf = Font("IPAGothic", height);
    MeasuringDc m(lf);
    g_AntiFont.SetFont(&lf, m.dc());
    int want = 0;
    for (uint32_t code : {0x815Cu, 0x82A0u}) {
      ABC abc;
      ASSERT_TRUE(GetCharABCWidthsA(m.dc(), code, code, &abc));
      want = std::max(want, static_cast<int>(abc.abcB) + abc.abcC);
    }
    if (want < height) want = height + 1;
    EXPECT_EQ(g_AntiFont.CellWidth(), want);
    EXPECT_EQ(g_AntiFont.CellHeight(), height);
    EXPECT_EQ(g_AntiFont.LogFont().lfHeight, 4 * height);
  }
  // Nothing measured: the height plus 1.
  UseFont(20);
  EXPECT_EQ(g_AntiFont.CellWidth(), 21);
}

TEST_F(AntiFontTest, TooLargeAFontIsMadeAtHeight64) {
  Platform().ExpectBox(IDOK);
  LOGFONTA lf = Font("IPAGothic", 65);
  g_AntiFont.SetFont(&lf, nullptr);
  EXPECT_EQ(lf.lfHeight, 64) << "the caller's description is corrected";
  EXPECT_EQ(g_AntiFont.CellHeight(), 64);
  EXPECT_EQ(g_AntiFont.LogFont().lfHeight, 256);
  const auto boxes = Platform().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, Sjis(u8"設定するフォントのポイント数が文字描画バッファのサイズ以上のポイント数です。\n"
                                u8"ポイント数を強い策してください。"));
  EXPECT_EQ(boxes[0].caption, Sjis(u8"CAntiFontクラス"));
  EXPECT_EQ(boxes[0].type, static_cast<uint32_t>(MB_OK));
  // 64 fits: no message (an unexpected box fails the test).
  lf = Font("IPAPGothic", 64);
  g_AntiFont.SetFont(&lf, nullptr);
  EXPECT_EQ(lf.lfHeight, 64);
  EXPECT_EQ(g_AntiFont.CellHeight(), 64);
  if (!HaveFont()) return;
  // The largest cell, with a cell width past the 256-pixel work picture's
  // reach (65 -> 72 columns, 288 picture columns), reduces without reading
  // outside it.
  const std::vector<uint8_t> cell = CellOf(0x88A4);  // a kanji
  ASSERT_EQ(cell.size(), 64u * 72u);
  EXPECT_NE(std::count(cell.begin(), cell.end(), 0), static_cast<long>(cell.size()));
}

TEST_F(AntiFontTest, HeightsBelowOneDrawNothing) {
  for (int height : {0, -1, -12, INT32_MIN}) {
    SCOPED_TRACE(height);
    UseFont(height);
    EXPECT_EQ(g_AntiFont.CellHeight(), 0);
    EXPECT_TRUE(CellOf(0x82A0).empty());
    Picture picture = Patterned();
    const Picture before = picture;
    EXPECT_EQ(g_AntiFont.DrawText(10, "\x82\xA0" "A", picture.data(), 0xFFFFFF, 10, 3), 3);
    EXPECT_TRUE(picture == before);
  }
}

// ---- the cache ----

TEST_F(AntiFontTest, CacheFlushesWholeOnAMissPastOneMebibyte) {
  if (!HaveFont()) GTEST_SKIP() << "IPAGothic is not installed";
  UseFont(64);  // 72 x 64 = 4,608 bytes a cell
  const uint32_t cellBytes = 72 * 64;
  // Codes of no character: blank cells, cached like any other.
  uint32_t code = 0x0100;
  std::vector<uint8_t> first = CellOf(code);
  ASSERT_EQ(first.size(), cellBytes);
  while (g_AntiFont.CachedBytes() <= 0x100000) CellOf(++code);
  const size_t full = g_AntiFont.CachedBytes();
  EXPECT_EQ(full, size_t{code - 0x0100 + 1} * cellBytes);
  // Hits never flush, however much is cached.
  for (uint32_t hit : {0x0100u, code, 0x0180u}) {
    CellOf(hit);
    EXPECT_EQ(g_AntiFont.CachedBytes(), full);
  }
  // The next new glyph finds more than 1 MiB: everything goes, then it is added.
  CellOf(code + 1);
  EXPECT_EQ(g_AntiFont.CachedBytes(), cellBytes);
  CellOf(0x0100);
  EXPECT_EQ(g_AntiFont.CachedBytes(), 2 * cellBytes) << "an old glyph is made again";
  g_AntiFont.FreeCache();
  EXPECT_EQ(g_AntiFont.CachedBytes(), 0u);
}

// Two fonts of one face and height but different cell widths keep their
// own cells: each cell's rows are as long as its own width.
TEST_F(AntiFontTest, CacheKeysIncludeTheCellWidth) {
  if (!HaveFont()) GTEST_SKIP() << "IPAGothic is not installed";
  UseFont(20);
  const uint8_t* narrow = nullptr;
  EXPECT_EQ(g_AntiFont.GetGlyph(0x82A0, nullptr, &narrow), 24u * 24u);
  // A measuring DC with a font twice the height measures a wider cell.
  LOGFONTA wide = Font("IPAGothic", 20, FW_NORMAL);
  MeasuringDc m(Font("IPAGothic", 40));
  g_AntiFont.SetFont(&wide, m.dc());
  ASSERT_GT(g_AntiFont.CellWidth(), 24);
  const uint8_t* cell = nullptr;
  EXPECT_EQ(g_AntiFont.GetGlyph(0x82A0, nullptr, &cell), 24u * GlyphCellColumns(g_AntiFont.CellWidth()));
  EXPECT_NE(cell, narrow);
  UseFont(20);
  EXPECT_EQ(g_AntiFont.GetGlyph(0x82A0, nullptr, &cell), 24u * 24u);
  EXPECT_EQ(cell, narrow) << "the first font's cell is still cached";
}

// Face names key the cache without regard to case; other faces miss.
TEST_F(AntiFontTest, CacheComparesFacesWithoutCase) {
  if (!HaveFont()) GTEST_SKIP() << "IPAGothic is not installed";
  UseFont(20, "IPAGothic");
  const uint8_t* first = nullptr;
  g_AntiFont.GetGlyph(0x82A0, nullptr, &first);
  UseFont(20, "IPAPGothic");
  const uint8_t* other = nullptr;
  g_AntiFont.GetGlyph(0x82A0, nullptr, &other);
  EXPECT_NE(other, first);
  UseFont(20, "ipagothic");
  const uint8_t* again = nullptr;
  g_AntiFont.GetGlyph(0x82A0, nullptr, &again);
  EXPECT_EQ(again, first);
}

// ---- DrawText ----

// What DrawText must give, built from the cells: each at its pen position.
void DrawCells(Picture* picture, int x, int y, COLORREF colour, const std::vector<std::pair<uint32_t, int>>& glyphs) {
  for (const auto& [code, advance] : glyphs) {
    const uint8_t* cell = nullptr;
    g_AntiFont.GetGlyph(code, nullptr, &cell);
    g_AntiFont.DrawCell(cell, x, y, picture->data(), colour);
    x += advance;
  }
}

TEST_F(AntiFontTest, AdvancesOfOneAndTwoByteCharacters) {
  if (!HaveFont()) GTEST_SKIP() << "IPAGothic is not installed";
  UseFont(20);  // cell width 21: a one-byte character moves 11, a pair 21
  ASSERT_EQ(g_AntiFont.CellWidth(), 21);
  struct Case {
    const char* text;
    int count;
    int consumed;
    std::vector<std::pair<uint32_t, int>> glyphs;
  } cases[] = {
      {"A\x82\xA0" "B", 4, 4, {{'A', 11}, {0x82A0, 21}, {'B', 11}}},
      {"\x88\x9F\xE0\x40\xFE\x41", 6, 6, {{0x889F, 21}, {0xE040, 21}, {0xFE41, 21}}},  // lead bytes run to 0xFE
      {"\xB1\xB2", 2, 2, {{0xB1, 11}, {0xB2, 11}}},                                    // half-width kana
      {"A\x82", 2, 2, {{'A', 11}, {0x82, 11}}},  // a pair cut off by the count is one byte
      {"\x82\xA0\x82\xA2", 3, 3, {{0x82A0, 21}, {0x82, 11}}},
      {"AB", 0, 0, {}},
  };
  for (bool mmx : {false, true}) {
    g_App.m_bUseMmx = mmx;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.text << " mmx " << mmx);
      Picture got = Blank(), want = Blank();
      EXPECT_EQ(g_AntiFont.DrawText(100, c.text, got.data(), 0x40C0FF, 50, c.count), c.consumed);
      DrawCells(&want, 100, 50, 0x40C0FF, c.glyphs);
      EXPECT_TRUE(got == want);
    }
  }
  // The cells are blended as glyph_blend does it, on either path.
  for (bool mmx : {false, true}) {
    g_App.m_bUseMmx = mmx;
    Picture got = Patterned(), want = got;
    g_AntiFont.DrawText(300, "\x8A\xBF", got.data(), 0x123456, 200, 2);
    const std::vector<uint8_t> cell = CellOf(0x8ABF);
    BlendGlyphCell(want.data() + (200 * kWidth + 300) * 4, kWidth * 4, cell.data(), 24, 20, 0x123456, mmx);
    EXPECT_TRUE(got == want) << "mmx " << mmx;
  }
}

// The glyph drawers hand over two bytes whatever they hold: a first byte
// that starts no pair is a one-byte character, drawn with its ink.
TEST_F(AntiFontTest, TwoBytesStartingWithAOneByteCharacterDrawIt) {
  if (!HaveFont()) GTEST_SKIP() << "IPAGothic is not installed";
  UseFont(20);
  const struct {
    uint32_t code, character;
  } cases[] = {{0x4142, 'A'}, {0x3132, '1'}, {0x7A00, 'z'}, {0xB1B2, 0xB1}, {0xDF41, 0xDF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    const std::vector<uint8_t> cell = CellOf(c.code);
    EXPECT_EQ(cell, CellOf(c.character));
    EXPECT_NE(std::count(cell.begin(), cell.end(), 0), static_cast<long>(cell.size())) << "no ink";
  }
}

// Whole glyphs only: a cell whose rounded width reaches x = 1024 or whose
// height reaches y = 600 is left out, and so is one left of or above the
// picture; the pen moves on regardless.
TEST_F(AntiFontTest, GlyphsAtTheEdgesAreLeftOutWhole) {
  if (!HaveFont()) GTEST_SKIP() << "IPAGothic is not installed";
  UseFont(20);  // W8 = 24
  struct Case {
    int x, y;
    bool drawn;
  } cases[] = {{1000, 10, false}, {999, 10, true}, {10, 580, false}, {10, 579, true},
               {-1, 10, false},   {10, -1, false}, {0, 0, true},     {INT32_MIN, INT32_MIN, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Picture got = Patterned(), want = got;
    EXPECT_EQ(g_AntiFont.DrawText(c.x, "\x82\xA0", got.data(), 0xFFFFFF, c.y, 2), 2);
    if (c.drawn) DrawCells(&want, c.x, c.y, 0xFFFFFF, {{0x82A0, 21}});
    EXPECT_TRUE(got == want);
    EXPECT_EQ(got != Patterned(), c.drawn);
  }
  // A line starting left of the picture shows from its first whole glyph on.
  Picture got = Blank(), want = Blank();
  g_AntiFont.DrawText(-21, "\x82\xA0\x82\xA2", got.data(), 0xFFFFFF, 30, 4);
  DrawCells(&want, 0, 30, 0xFFFFFF, {{0x82A2, 21}});
  EXPECT_TRUE(got == want);
  EXPECT_FALSE(got == Blank());
}

// ---- the inline icons ----

// The icon's coverage, top row first, averaged down to n x n.
std::vector<double> IconMean(const char* name, int n, bool flipped) {
  const ProgramResource res = FindProgramResource("BITMAP", name);
  BITMAPINFOHEADER h;
  std::memcpy(&h, res.data, sizeof h);
  const uint32_t entries = h.biClrUsed ? h.biClrUsed : 256;
  const uint8_t* rows = res.data + h.biSize + 4 * entries;
  const int w = h.biWidth, ht = std::abs(h.biHeight);
  const size_t rowBytes = (w + 3) & ~3;
  std::vector<double> out(size_t(n) * n, 0);
  for (int y = 0; y < ht; ++y) {
    const int stored = (h.biHeight > 0) != flipped ? ht - 1 - y : y;  // the stored row of picture row y
    for (int x = 0; x < w; ++x) out[size_t(y * n / ht) * n + x * n / w] += rows[stored * rowBytes + x];
  }
  return out;
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
  double ma = 0, mb = 0;
  for (size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
  ma /= a.size(), mb /= b.size();
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  return ab / std::sqrt(aa * bb);
}

// "@" and a digit is one two-byte icon: "1" FONT01, anything else FONT00,
// upright, at the cell's size.
TEST_F(AntiFontTest, AtSignAndDigitDrawTheIcons) {
  if (!HaveFont()) GTEST_SKIP() << "IPAGothic is not installed";
  UseFont(22);  // the icon at four times: 88 pixels, its own size
  const int columns = GlyphCellColumns(g_AntiFont.CellWidth());
  auto shown = [&](uint32_t code) {
    const std::vector<uint8_t> cell = CellOf(code);
    std::vector<double> out(22 * 22);
    for (int r = 0; r < 22; ++r)
      for (int c = 0; c < 22; ++c) out[size_t(r) * 22 + c] = cell[size_t(r) * columns + c];
    return out;
  };
  const std::vector<double> heart = shown(0x4030), note = shown(0x4031);
  EXPECT_EQ(shown(0x4078), heart) << "@x";
  EXPECT_EQ(shown(0x4039), heart) << "@9";
  EXPECT_NE(note, heart);
  const struct {
    const char* name;
    const std::vector<double>& cell;
  } icons[] = {{"FONT00", heart}, {"FONT01", note}};
  for (const auto& icon : icons) {
    SCOPED_TRACE(icon.name);
    const double upright = Correlation(icon.cell, IconMean(icon.name, 22, false));
    EXPECT_GT(upright, 0.9);
    EXPECT_GT(upright, Correlation(icon.cell, IconMean(icon.name, 22, true)) + 0.1);
  }
  // Drawn like any glyph, two bytes each; a lone '@' at the end is a one-byte
  // character.
  Picture got = Blank(), want = Blank();
  EXPECT_EQ(g_AntiFont.DrawText(40, "@1@0@", got.data(), 0xFFFFFF, 40, 5), 5);
  DrawCells(&want, 40, 40, 0xFFFFFF, {{0x4031, 23}, {0x4030, 23}, {'@', 12}});
  EXPECT_TRUE(got == want);
}

// ---- real text ----

// Every character of code page 932 the face has leaves ink in its cell.
TEST_F(AntiFontTest, EveryCharacterTheFaceHasIsDrawn) {
  if (!HaveFont()) GTEST_SKIP() << "IPAGothic is not installed";
  LOGFONTA lf = Font("IPAGothic", 12);
  MeasuringDc m(lf);
  g_AntiFont.SetFont(&lf, m.dc());
  std::vector<uint32_t> codes;
  for (uint32_t c = 0x20; c <= 0xDF; ++c)
    if (c < 0x7F || c >= 0xA1) codes.push_back(c);
  for (uint32_t lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (uint32_t trail = 0x40; trail <= 0xFC; ++trail)
      if (trail != 0x7F) codes.push_back(lead << 8 | trail);
  }
  int checked = 0;
  for (uint32_t code : codes) {
    plat::Glyph g;
    if (!m.font()->GetGlyph(code, &g) || g.coverage.empty()) continue;
    const std::vector<uint8_t> cell = CellOf(code);
    ++checked;
    EXPECT_NE(std::count(cell.begin(), cell.end(), 0), static_cast<long>(cell.size())) << std::hex << code;
  }
  EXPECT_GT(checked, 6000);
}

TEST_F(AntiFontTest, LineMatchesGolden) {
  std::unique_ptr<plat::Font> face = plat::Font::Open("IPAGothic", 20, FW_BOLD);
  std::error_code error;
  if (!face || std::filesystem::canonical(face->FilePath(), error).filename() != "ipag.ttf")
    GTEST_SKIP() << "IPAGothic of fonts-ipafont-gothic is not installed";
  // The message text's default size, as a new settings file has it.
  LOGFONTA lf = Font("IPAGothic", 20);
  MeasuringDc m(lf);
  g_AntiFont.SetFont(&lf, m.dc());
  const std::string text = Sjis(u8"あいう漢字ABC");
  Picture picture = Blank();
  const int x0 = 4, y0 = 4;
  g_AntiFont.DrawText(x0, text.c_str(), picture.data(), 0xFFFFFF, y0, static_cast<int>(text.size()));
  const int w = 5 * g_AntiFont.CellWidth() + 3 * ((g_AntiFont.CellWidth() >> 1) + 1) + 8, h = 28;
  std::string pgm = "P5\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pgm += static_cast<char>(picture[(size_t(y) * kWidth + x) * 4 + 2]);
  const std::string path = std::string(QEL_SOURCE_DIR) + "/tests/graphics/golden/anti_font_line.pgm";
  if (std::getenv("QEL_WRITE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << pgm;
    GTEST_SKIP() << "wrote " << path;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(golden.size(), pgm.size());
  int differing = 0;
  for (size_t i = 0; i < pgm.size(); ++i) differing += golden[i] != pgm[i];
  EXPECT_EQ(differing, 0);
}

}  // namespace
