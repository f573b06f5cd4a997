// The four screens, their copies, clears, image routines, fonts and glyphs.
// Each drawing is checked over the whole destination screen against a model
// written out per pixel, so a write anywhere else fails.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "graphics/text/anti_font.h"
#include "graphics/text/gdi_text.h"
#include "graphics/text/glyph_blend.h"
#include "graphics/screen/virtual_screen.h"
#include "tests/support/headless_fixture.h"

namespace {

// This is the byte size of one screen; it equals the 2457600 checked against biSizeImage below.
constexpr size_t kScreenBytes = size_t{kVsWidth} * kVsHeight * 4;

// Px assumes unpadded rows of 1024 four-byte pixels, stored top row first.
uint8_t* Px(VirtualScreen* s, int x, int y) { return s->m_pBits + (size_t{1024} * y + x) * 4; }

// Distinct bytes everywhere, different per seed.
void Pattern(VirtualScreen* s, uint32_t seed) {
  // The shift by 13 mixes the byte index into every output byte, so neighbouring pixels differ and
  // two seeds give different screens. A copy from the wrong place or screen cannot match the model
  // by chance.
  for (size_t i = 0; i < kScreenBytes; ++i) s->m_pBits[i] = static_cast<uint8_t>((i * 2654435761u + seed) >> 13);
}

// A full copy of the screen, taken so a drawing can be compared with the model over every byte.
std::vector<uint8_t> Snapshot(const VirtualScreen* s) { return {s->m_pBits, s->m_pBits + kScreenBytes}; }

class VirtualScreenTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // Cases switch the MMX flag, so its value is saved here and restored in TearDown after the
    // screens are released.
    m_nOldMmx = g_App.m_bUseMmx;
    VsCreateAll(nullptr);
  }
  void TearDown() override {
    VsReleaseAll();
    g_App.m_bUseMmx = m_nOldMmx;
    HeadlessTest::TearDown();
  }
  bool HaveFont() {
    // The 24-pixel font made here stays on the front screen;
    // TextOutDrawsSolidPixelsInTheTextColour reads its height. A null font handle means the face
    // is missing, and font tests skip.
    VsCreateFont(g_pVsFront, Sjis(u8"ＭＳ ゴシック").c_str(), 24);
    return g_pVsFront->m_hFont != nullptr;
  }
  int m_nOldMmx = 0;
};

TEST_F(VirtualScreenTest, StartUpMakesFourScreensAndBindsTheViews) {
  VirtualScreen* screens[] = {g_pVsBase, g_pVsScene, g_pVsClean, g_pVsFront};
  uint8_t* bits[] = {g_pVsBaseBits, g_pVsSceneBits, g_pVsCleanBits, g_pVsFrontBits};
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(screens[i], nullptr);
    EXPECT_EQ(screens[i]->m_pBits, bits[i]);
    EXPECT_EQ(screens[i]->m_Header.biWidth, 1024);
    // A negative biHeight makes the bitmap top-down, which is what Px's row order relies on; 1024
    // * 600 * 4 = 2457600.
    EXPECT_EQ(screens[i]->m_Header.biHeight, -600);
    EXPECT_EQ(screens[i]->m_Header.biBitCount, 32);
    EXPECT_EQ(screens[i]->m_Header.biSizeImage, 2457600u);
    // Each screen draws through its own device context, never the window's.
    EXPECT_NE(screens[i]->m_hDC, g_hScreenDC);
  }
  EXPECT_NE(g_hScreenDC, nullptr);
  EXPECT_EQ(g_pVsPresent, g_pVsFront);
  EXPECT_EQ(g_FrontBufferView.m_pBits, g_pVsFrontBits);
  EXPECT_EQ(g_SceneBufferView.m_pBits, g_pVsSceneBits);
  EXPECT_EQ(g_SceneBufferView.Width(), 1024);
  EXPECT_EQ(g_SceneBufferView.Height(), 600);
  EXPECT_EQ(g_SceneBufferView.m_nStride, 4096u);
  EXPECT_EQ(g_SceneBufferView.m_pMmxFlag, &g_App.m_bUseMmx);

  // Release must null every global and empty both views, so nothing keeps pointing at freed
  // pixels.
  VsReleaseAll();
  EXPECT_EQ(g_pVsFront, nullptr);
  EXPECT_EQ(g_pVsFrontBits, nullptr);
  EXPECT_EQ(g_pVsPresent, nullptr);
  EXPECT_TRUE(g_FrontBufferView.IsEmpty());
  EXPECT_TRUE(g_SceneBufferView.IsEmpty());
}

TEST_F(VirtualScreenTest, AScreenThatCannotBeMadeIsReported) {
  // The error box is answered with IDOK ahead of time so the failing VsCreate does not block.
  Platform().ExpectBox(IDOK);
  const int bpp = g_nVsBpp;
  g_nVsBpp = 0;  // no pixels can be made
  EXPECT_EQ(VsCreate(), nullptr);
  // The bit depth is restored before any ASSERT, so a failing check cannot leave later screens
  // unbuildable.
  g_nVsBpp = bpp;
  const auto boxes = Platform().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, Sjis(u8"VirtualScreen生成エラー"));
  EXPECT_EQ(boxes[0].caption, Sjis(u8"vsライブラリエラー"));
  EXPECT_EQ(boxes[0].type, static_cast<uint32_t>(MB_OK));
}

TEST_F(VirtualScreenTest, NullScreensAreLeftAlone) {
  const uint8_t image[4] = {1, 1, 1, 1};
  // Each call passes if it returns without touching memory. VsCreateFont must also report a size
  // of 0.
  VsClear(nullptr, 0xFFFFFF);
  VsCopyRect(0, 0, 10, 10, 0, 0, nullptr, g_pVsFront);
  VsCopyRect(0, 0, 10, 10, 0, 0, g_pVsFront, nullptr);
  EXPECT_EQ(VsCreateFont(nullptr, "x", 24), 0u);
  VsSetTextColor(nullptr, 0xFF);
  VsDrawGlyph(reinterpret_cast<const uint8_t*>("\x82\xA0"), 10, 10, nullptr);
  VsDrawIndexed8(nullptr, image, 0, 0, 2, 2, nullptr);
  VsDrawImage32(image, 1, 1, 0, 0, 0, 255, nullptr);
}

TEST_F(VirtualScreenTest, ClearFillsTheWholeScreenWithAlphaZero) {
  Pattern(g_pVsBase, 1);
  // A COLORREF keeps red in its low byte, but the screen stores blue first: 0x00112233 becomes
  // bytes 11 22 33 and an alpha of 0.
  VsClear(g_pVsBase, 0x00112233);
  for (size_t i = 0; i < kScreenBytes; i += 4)
    ASSERT_EQ(std::memcmp(g_pVsBase->m_pBits + i, "\x11\x22\x33\x00", 4), 0) << i / 4;
}

// The whole reset's clear leaves black and hands the pages back: a screen
// nothing draws on afterwards takes no memory.
TEST_F(VirtualScreenTest, ClearToBlackHandsThePagesBack) {
  Pattern(g_pVsBase, 1);
  VsClearToBlack(g_pVsBase);
  VsClearToBlack(nullptr);
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // This rounds up to the first page boundary inside the buffer. One page fewer than the buffer
  // holds is checked, so the rounded range stays inside it. With 4096-byte pages that is 2457600 /
  // 4096 - 1 = 599 pages.
  const auto first = (reinterpret_cast<uintptr_t>(g_pVsBase->m_pBits) + page - 1) & ~(page - 1);
  std::vector<unsigned char> in(kScreenBytes / page - 1);
  ASSERT_EQ(mincore(reinterpret_cast<void*>(first), in.size() * page, in.data()), 0);
  // Bit 0 of each mincore entry marks a resident page; none may be resident after the clear.
  EXPECT_EQ(std::count_if(in.begin(), in.end(), [](unsigned char c) { return (c & 1) != 0; }), 0);
  // The bytes are read only after the mincore check; they must all be black.
  EXPECT_EQ(*std::max_element(g_pVsBase->m_pBits, g_pVsBase->m_pBits + kScreenBytes), 0);
}

// Both roads land the same rectangle; the moved one (a device-context copy)
// also cuts what lies off the left or top of either picture.
TEST_F(VirtualScreenTest, CopyRectInPlaceAndMoved) {
  struct Case {
    const char* name;
    int left, top, right, bottom, dx, dy;
    bool sameScreen;
  } cases[] = {
      {"in place", 10, 20, 109, 79, 10, 20, false},
      {"in place whole", 0, 0, 1023, 599, 0, 0, false},
      {"in place past right and bottom", 1000, 590, 3000, 2000, 1000, 590, false},
      {"moved", 10, 20, 109, 79, 500, 300, false},
      {"moved off left and top", 10, 20, 109, 79, -30, -5, false},
      {"moved past right and bottom", 0, 0, 99, 99, 1000, 580, false},
      {"moved from beyond the source", 1000, 590, 1100, 650, 0, 0, false},
      {"moved down within one screen", 0, 0, 1023, 500, 0, 3, true},
      {"moved up within one screen", 0, 10, 1023, 599, 0, 0, true},
      {"upside down rectangle", 50, 50, 10, 10, 50, 50, false},
      // Edges at the ends of the int range: spans past it, nothing wraps.
      {"in place from the far top left", INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MIN, false},
      {"in place to the far bottom right", 0, 0, INT_MAX, INT_MAX, 0, 0, false},
      {"moved from the far left", INT_MIN, 0, INT_MAX, 599, 0, 0, false},
      {"moved by five across the whole range", INT_MIN, 0, INT_MAX, 599, INT_MIN + 5, 0, false},
      {"moved to the far right", 0, 0, 99, 99, INT_MAX, INT_MIN, false},
      {"moved to the far left", 0, 0, INT_MAX, 599, INT_MIN, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualScreen* src = g_pVsScene;
    VirtualScreen* dst = c.sameScreen ? g_pVsScene : g_pVsClean;
    Pattern(g_pVsScene, 7);
    Pattern(g_pVsClean, 99);
    // Both snapshots are taken before the copy. Same-screen cases therefore model a copy that
    // reads the original pixels even where source and destination overlap.
    const std::vector<uint8_t> before = Snapshot(src);
    std::vector<uint8_t> want = Snapshot(dst);
    // Right and bottom are inclusive, and the spans are 64-bit: INT_MIN to INT_MAX is 2^32 pixels,
    // which an int cannot hold. An upside-down rectangle gets a negative span and draws nothing.
    const int64_t w = int64_t{c.right} - c.left + 1, h = int64_t{c.bottom} - c.top + 1;
    for (int64_t y = std::max(0, c.dy); y < std::min<int64_t>(600, c.dy + h); ++y)
      for (int64_t x = std::max(0, c.dx); x < std::min<int64_t>(1024, c.dx + w); ++x) {
        const int64_t sx = x - c.dx + c.left, sy = y - c.dy + c.top;
        // Destination pixels whose source falls off the source screen keep their own bytes.
        if (sx < 0 || sy < 0 || sx >= 1024 || sy >= 600) continue;
        std::memcpy(&want[(size_t{1024} * y + x) * 4], &before[(size_t{1024} * sy + sx) * 4], 4);
      }
    VsCopyRect(c.left, c.top, c.right, c.bottom, c.dx, c.dy, src, dst);
    EXPECT_TRUE(Snapshot(dst) == want);
  }
}

TEST_F(VirtualScreenTest, Indexed8SkipsIndexZeroAndWritesAlphaZero) {
  RGBQUAD given[256], own[256];
  for (int i = 0; i < 256; ++i) {
    // Both palettes carry a nonzero alpha, yet every drawn pixel must get alpha 0.
    given[i] = RGBQUAD{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3), 0x77};
    own[i] = RGBQUAD{static_cast<uint8_t>(i ^ 0x55), 9, static_cast<uint8_t>(i), 0x66};
  }
  std::memcpy(g_pVsFront->m_Palette, own, sizeof own);
  constexpr int kW = 13, kH = 9;
  std::vector<uint8_t> image(kW * kH);
  // Every fifth pixel is index 0, which must leave the screen byte untouched.
  for (size_t i = 0; i < image.size(); ++i) image[i] = i % 5 == 0 ? 0 : static_cast<uint8_t>(i * 37);
  struct Case {
    int x, y;
    bool ownPalette;
  } cases[] = {{100, 50, false}, {-4, -3, false}, {1018, 595, false}, {-20, 0, false}, {1024, 10, false},
               {5, 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Pattern(g_pVsFront, 3);
    std::vector<uint8_t> want = Snapshot(g_pVsFront);
    const RGBQUAD* pal = c.ownPalette ? own : given;
    for (int row = 0; row < kH; ++row)
      for (int col = 0; col < kW; ++col) {
        const int x = c.x + col, y = c.y + row;
        const uint8_t index = image[row * kW + col];
        if (x < 0 || y < 0 || x >= 1024 || y >= 600 || index == 0) continue;
        uint8_t* d = &want[(size_t{1024} * y + x) * 4];
        // RGBQUAD is ordered blue, green, red, matching the screen's byte order.
        d[0] = pal[index].rgbBlue, d[1] = pal[index].rgbGreen, d[2] = pal[index].rgbRed, d[3] = 0;
      }
    VsDrawIndexed8(c.ownPalette ? nullptr : given, image.data(), c.x, c.y, kW, kH, g_pVsFront);
    EXPECT_TRUE(Snapshot(g_pVsFront) == want);
  }
}

// Copy, constant blend and saturated addition, on both paths, clipped at
// every edge.
TEST_F(VirtualScreenTest, Image32Paths) {
  enum Kind { kCopy, kBlend, kAdd };
  struct Case {
    const char* name;
    Kind kind;
    int alpha, x, y, w;
    bool mmx;
  } cases[] = {
      {"copy", kCopy, 255, 40, 30, 10, false},
      {"copy above 255", kCopy, 300, -3, -2, 10, false},
      {"copy past the corner", kCopy, 255, 1019, 596, 10, false},
      {"blend", kBlend, 100, 40, 30, 10, false},
      {"blend off the top left", kBlend, 1, -5, -4, 9, false},
      {"add", kAdd, 255, 40, 30, 10, false},
      {"add with alpha below 255", kAdd, 20, -7, 595, 11, false},
      {"add mmx even", kAdd, 255, 1016, 10, 10, true},
      {"add mmx odd", kAdd, 255, 10, 10, 9, true},
      {"add mmx cut to odd", kAdd, 255, -1, 10, 10, true},
  };
  constexpr int kH = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_App.m_bUseMmx = c.mmx ? 1 : 0;
    std::vector<uint8_t> image(size_t{4} * c.w * kH);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 91 + 17);
    Pattern(g_pVsBase, 5);
    std::vector<uint8_t> want = Snapshot(g_pVsBase);
    // This is the width left after cutting at the left and right edges. In "add mmx cut to odd", x
    // = -1 and w = 10 leave 9 columns; in "add mmx even", 1016 + 10 is cut to 8.
    const int x0 = std::max(0, c.x), w = std::min(1024, c.x + c.w) - x0;
    for (int row = 0; row < kH; ++row)
      for (int col = 0; col < c.w; ++col) {
        const int x = c.x + col, y = c.y + row;
        if (x < 0 || y < 0 || x >= 1024 || y >= 600) continue;
        const uint8_t* s = &image[(size_t{4} * row * c.w) + 4 * col];
        uint8_t* d = &want[(size_t{1024} * y + x) * 4];
        // The model treats an alpha of 255 or above as a plain copy of all four bytes, alpha
        // included.
        if (c.kind == kCopy) {
          std::memcpy(d, s, 4);
        } else if (c.kind == kBlend) {
          // Blending moves each colour byte toward the source by alpha / 256 and keeps alpha. For
          // d = 200, s = 100 and alpha = 100: (-100 * 100) >> 8 = -40, giving 160.
          for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(d[i] + (((s[i] - d[i]) * c.alpha) >> 8));
        } else {
          // Saturating addition covers the alpha byte only on the MMX path with an even clipped
          // width; otherwise only the three colour bytes change.
          const int n = c.mmx && w % 2 == 0 ? 4 : 3;
          for (int i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(std::min(255, d[i] + s[i]));
        }
      }
    // The add flag picks addition; without it, alpha picks copy or blend.
    VsDrawImage32(image.data(), c.w, kH, c.x, c.y, c.kind == kAdd, c.alpha, g_pVsBase);
    EXPECT_TRUE(Snapshot(g_pVsBase) == want);
  }
}

// Hand-computed results of both formulas: the "MMX" one differs in the
// lowest bits and darkens the alpha byte.
TEST(GlyphBlendTest, PlainAndMmxFormulasBitExact) {
  struct Case {
    uint8_t d, k, c;
    uint8_t plain, mmx, mmxAlphaFrom255;
  } cases[] = {
      {100, 255, 255, 254, 253, 1}, {200, 0, 128, 100, 100, 127}, {200, 0, 255, 0, 1, 1},
      {0, 255, 1, 0, 0, 255},       {10, 20, 200, 17, 17, 55},    {255, 255, 77, 255, 255, 179},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.d} << " " << int{c.k} << " " << int{c.c});
    // Two pixels, the second without coverage: the pair is drawn on the MMX
    // path but the empty pixel keeps its bytes.
    const uint8_t cell[2] = {c.c, 0};
    // The same byte k goes into blue, green and red, so all three colour bytes share one expected
    // value.
    const COLORREF color = c.k | (c.k << 8) | (c.k << 16);
    for (bool mmx : {false, true}) {
      uint8_t px[8] = {c.d, c.d, c.d, 255, 9, 8, 7, 6};
      // The row is 8 bytes, two pixels long, one row high.
      BlendGlyphCell(px, 8, cell, 2, 1, color, mmx);
      const uint8_t want = mmx ? c.mmx : c.plain;
      EXPECT_EQ(px[0], want);
      EXPECT_EQ(px[1], want);
      EXPECT_EQ(px[2], want);
      EXPECT_EQ(px[3], mmx ? c.mmxAlphaFrom255 : 255);
      EXPECT_EQ(std::memcmp(px + 4, "\x09\x08\x07\x06", 4), 0);
    }
  }
}

// Cells as wide as glyphs, in every colour byte and coverage, against the
// MMX formula pixel by pixel; the row's pixels past the cell keep their bytes.
TEST(GlyphBlendTest, WideCellsFollowTheMmxFormulaAtEveryPixel) {
  // Rows are 16 pixels long but cells only 13 wide, so three pixels per row lie outside the cell
  // and must keep their bytes.
  constexpr int kW = 13, kRows = 64, kStride = 16 * 4;
  std::vector<uint8_t> cell(kW * kRows);
  // Coverage is zero in runs of four cells; with zero coverage the formula adds (k - d) * 0, so
  // the pixel keeps its bytes.
  for (int i = 0; i < kW * kRows; ++i) cell[i] = (i / 4) % 5 == 0 ? 0 : static_cast<uint8_t>(i * 37 + i / kW);
  for (const COLORREF color : {0x000000u, 0xFFFFFFu, 0x123456u, 0xFF00C8u}) {
    SCOPED_TRACE(color);
    std::vector<uint8_t> px(kStride * kRows);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 89 + 7);
    std::vector<uint8_t> want = px;
    // Targets in screen byte order: blue, green, red, then 0 for the alpha byte.
    const int k[4] = {GetBValue(color), GetGValue(color), GetRValue(color), 0};
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kW; ++x)
        for (int i = 0; i < 4; ++i) {
          uint8_t& d = want[y * kStride + x * 4 + i];
          // The clamp keeps the model within a byte; the shifts floor toward negative values, as
          // in the hand-computed cases.
          d = static_cast<uint8_t>(std::clamp(d + (((k[i] - d) * (cell[y * kW + x] >> 1)) >> 7), 0, 255));
        }
    BlendGlyphCell(px.data(), kStride, cell.data(), kW, kRows, color, true);
    EXPECT_TRUE(px == want);
  }
}

TEST_F(VirtualScreenTest, CreateFontFillsTheScreensFontRecord) {
  if (!HaveFont()) GTEST_SKIP() << "no Japanese face installed";
  for (int height : {16, 24, 25, 32}) {
    SCOPED_TRACE(height);
    const uint32_t size = VsCreateFont(g_pVsFront, Sjis(u8"ＭＳ ゴシック").c_str(), height);
    const LOGFONTA& lf = g_pVsFront->m_LogFont;
    EXPECT_EQ(lf.lfHeight, height);
    EXPECT_EQ(lf.lfWeight, 700);
    // 700 is a bold weight, and 128 is the Shift-JIS character set.
    EXPECT_EQ(lf.lfCharSet, 128);
    EXPECT_STREQ(lf.lfFaceName, Sjis(u8"ＭＳ ゴシック").c_str());
    EXPECT_EQ(g_pVsFront->m_TextMetric.tmHeight, height);  // a positive height is the cell height
    EXPECT_EQ(g_pVsFront->m_TextMetric.tmAscent + g_pVsFront->m_TextMetric.tmDescent, height);
    EXPECT_EQ(g_pVsFront->m_hDC->hFont, g_pVsFront->m_hFont);
    EXPECT_EQ(g_pVsFront->m_hDC->nBkMode, TRANSPARENT);
    EXPECT_EQ(g_pVsFront->m_Mat2.eM11.value, 1);
    EXPECT_EQ(g_pVsFront->m_Mat2.eM22.value, 1);
    // The 17-level bitmap of a full-width square: rows of 32-bit multiples.
    GLYPHMETRICS gm;
    // VsCreateFont must return the 4-bit grey bitmap size of this glyph.
    ASSERT_EQ(GetGlyphOutlineA(g_pVsFront->m_hDC, 0x81A1, GGO_GRAY4_BITMAP, &gm, 0, nullptr, nullptr), size);
    // Grey bitmap rows are padded to four bytes: a black box 21 wide takes 24 bytes per row.
    EXPECT_EQ(size, ((gm.gmBlackBoxX + 3) & ~3u) * gm.gmBlackBoxY);
    EXPECT_GT(size, 0u);
    // The screen's glyph buffer is ten times that size.
    EXPECT_EQ(g_pVsFront->m_nGlyphBufSize, 10 * size);
    EXPECT_GE(g_AntiFont.CellWidth(), height + 1);
    EXPECT_EQ(g_AntiFont.CellHeight(), height);
  }
  // Deleting must clear the handle on the screen and on its device context.
  VsDeleteFont(g_pVsFront);
  EXPECT_EQ(g_pVsFront->m_hFont, nullptr);
  EXPECT_EQ(g_pVsFront->m_hDC->hFont, nullptr);
}

TEST_F(VirtualScreenTest, LongFaceNamesAreCutOnACharacterBoundary) {
  std::string name;
  for (int i = 0; i < 20; ++i) name += Sjis(u8"ア");  // 40 bytes
  VsCreateFont(g_pVsClean, name.c_str(), 16);
  // The face name holds 31 bytes plus the terminator. With pairs at even offsets, the pair at
  // bytes 30 and 31 would not fit, so 30 bytes remain.
  EXPECT_EQ(std::string(g_pVsClean->m_LogFont.lfFaceName), name.substr(0, 30));
  name = "x" + name;  // 41 bytes: the pair that would straddle byte 31 is dropped
  VsCreateFont(g_pVsClean, name.c_str(), 16);
  EXPECT_EQ(std::string(g_pVsClean->m_LogFont.lfFaceName), name.substr(0, 31));
}

// A glyph is drawn whole or not at all: its rounded cell must end before
// x = 1024 and y = 600, and it must not start off the screen.
TEST_F(VirtualScreenTest, GlyphsAreDrawnWholeOrNotAtAll) {
  if (!HaveFont()) GTEST_SKIP() << "no Japanese face installed";
  VsSetTextColor(g_pVsFront, 0x00FFFFFF);
  // The drawn cell is the glyph cell width rounded up to a multiple of 8; a width of 25 becomes
  // 32.
  const int w8 = (g_AntiFont.CellWidth() + 7) & ~7;
  const int rows = g_AntiFont.CellHeight();
  const auto* text = reinterpret_cast<const uint8_t*>("\x82\xA0");  // "あ"
  struct Case {
    int x, y;
    bool drawn;
  } cases[] = {{1024 - w8, 0, false}, {1024 - w8 - 1, 0, true}, {0, 600 - rows, false}, {0, 600 - rows - 1, true},
               {-1, 10, false},       {10, -1, false},          {500, 300, true}};
  for (bool mmx : {false, true}) {
    g_App.m_bUseMmx = mmx;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " mmx " << mmx);
      VsClear(g_pVsFront, 0);
      VsDrawGlyph(text, c.x, c.y, g_pVsFront);
      // The glyph buffer is made even when the glyph is refused.
      EXPECT_NE(g_pVsFront->m_pGlyph, nullptr);
      int inside = 0, outside = 0;
      for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 1024; ++x) {
          // The text is white on black, so a nonzero blue byte marks a drawn pixel.
          if (Px(g_pVsFront, x, y)[0] == 0) continue;
          const bool in = x >= c.x && x < c.x + w8 && y >= c.y && y < c.y + rows;
          ++(in ? inside : outside);
        }
      EXPECT_EQ(outside, 0);
      EXPECT_EQ(inside > 0, c.drawn);
    }
  }
}

TEST_F(VirtualScreenTest, TextOutDrawsSolidPixelsInTheTextColour) {
  if (!HaveFont()) GTEST_SKIP() << "no Japanese face installed";
  HDC dc = g_pVsFront->m_hDC;
  const int height = g_pVsFront->m_TextMetric.tmHeight;
  for (int mode : {TRANSPARENT, OPAQUE}) {
    SCOPED_TRACE(mode);
    VsClear(g_pVsFront, 0x000000);
    // The background is blue and the text red, both as COLORREF values; only OPAQUE may leave
    // blue.
    SetBkMode(dc, mode);
    SetBkColor(dc, 0x00FF0000);
    SetTextColor(dc, 0x000000FF);
    // "あA" ending in a lone lead byte, which is a character by itself.
    EXPECT_EQ(TextOutA(dc, 1000, 590, "\x82\xA0" "A\x82", 4), 1);
    int red = 0, blue = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 1024; ++x) {
        const uint8_t* p = Px(g_pVsFront, x, y);
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
        ASSERT_TRUE(x >= 1000 && y >= 590);
        ASSERT_EQ(p[3], 0);
        ASSERT_EQ(p[1], 0);
        // Text and background must be written at full value, with no mixing of the two colours or
        // blending.
        ASSERT_TRUE((p[2] == 0xFF && p[0] == 0) || (p[2] == 0 && p[0] == 0xFF));  // solid, never mixed
        ++(p[2] ? red : blue);
      }
    EXPECT_GT(red, 0);
    EXPECT_EQ(blue > 0, mode == OPAQUE);
    EXPECT_LT(height, 600);
  }
}

}  // namespace
