// Fixture of the window drawing tests: the script harness's current window
// placed on the picture with a text grid, the four screens, the glyphs logged
// as they are drawn, still pictures made in memory for frames, buttons,
// tooltips and plates, and whole-screen comparisons.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frame/key_manager.h"
#include "frame/window.h"
#include "graphics/app_graphics.h"
#include "graphics/scene/sprite.h"
#include "graphics/screen/virtual_screen.h"
#include "platform/text/sjis.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_window.h"
#include "scenario/message/pending.h"
#include "scenario/saved/settings.h"
#include "scenario/text/text_colours.h"
#include "tests/support/script_harness.h"

// One glyph as the drawing code reports it through g_pfnGlyphDrawn. The two character bytes are
// packed first byte high, so the square "\x81\xA1" logs as 0x81A1. The defaulted equality lets
// whole vectors of glyphs be compared with EXPECT_EQ.
struct DrawnGlyph {
  uint16_t code;
  int x, y;
  COLORREF colour;
  bool operator==(const DrawnGlyph&) const = default;
};

// Makes gtest print a glyph in failure messages as code@x,y #colour, with the code and colour in
// hex.
inline void PrintTo(const DrawnGlyph& g, std::ostream* os) {
  *os << std::hex << g.code << std::dec << "@" << g.x << "," << g.y << " #" << std::hex << g.colour << std::dec;
}

class WindowDrawTest : public ScriptHarness {
 protected:
  // The window's corner and text grid.
  static constexpr int kX = 100, kY = 400, kW = 600, kH = 180;
  // Text origin inside the window. With the window corner (100, 400), the first glyph lands at
  // kLeft = 110, kTop = 408.
  static constexpr int kOriginX = 10, kOriginY = 8;
  // These sums hold only while SetUp sets g_nFontWidth and g_nFontSize to 20, the char gap to 2
  // and the line gap to 4.
  static constexpr int kAdvance = 22;  // font width 20 + char gap 2
  static constexpr int kStep = 24;     // font size 20 + line gap 4
  static constexpr int kLeft = kX + kOriginX, kTop = kY + kOriginY;
  static constexpr COLORREF kText = 0x00E0F0;

  // Runs the harness setup first, then creates the screens. The globals are saved before they are
  // overwritten so that TearDown can put them back.
  void SetUp() override {
    ScriptHarness::SetUp();
    VsCreateAll(nullptr);
    ASSERT_NE(g_pVsFront, nullptr);
    m_Saved = {g_crText, g_crShadow, g_nFontWidth, g_nFontSize, g_bAntiAlias, g_bAutoMode};
    g_crText = kText;
    g_crShadow = 0;
    g_nFontWidth = 20;
    g_nFontSize = 20;
    g_bAntiAlias = 1;
    g_bAutoMode = 0;
    g_nPendingSaved = 0;
    m_Core.m_bReadColour = 0;
    m_Window.m_nX = kX;
    m_Window.m_nY = kY;
    m_Window.m_nW = kW;
    m_Window.m_nH = kH;
    m_Window.m_nOriginX = kOriginX;
    m_Window.m_nOriginY = kOriginY;
    m_Window.m_nCharGap = 2;
    m_Window.m_nLineGap = 4;
    m_Window.m_nShown = 1;
    // Called after the origin and gaps are set. The tests expect the cursor to start at kOriginX,
    // kOriginY.
    ResetTextPosition(&m_Window);
    s_pLog = &m_Log;
    // The callback is a lambda without captures, so it converts to a plain function pointer. It
    // therefore reaches the fixture's log only through the static s_pLog.
    g_pfnGlyphDrawn = [](uint16_t code, int x, int y, COLORREF colour) { s_pLog->push_back({code, x, y, colour}); };
    // (-1, -1) lies outside every button, so no button counts as pointed until a test calls
    // CursorAt.
    m_Keys.m_ptCursor = POINT{-1, -1};
    AppGraphics().m_pKeyManager = &m_Keys;
  }

  // Clears the glyph callback before the log pointer. It then frees what MakeStill and MakeBuffer
  // made and destroys any program window. The globals are restored, and the screens are released
  // before the harness is torn down.
  void TearDown() override {
    g_pfnGlyphDrawn = nullptr;
    s_pLog = nullptr;
    AppGraphics().m_pKeyManager = nullptr;
    for (CSpriteHead* s : m_Made) FreeSpritePictures(s);
    m_Buffers.clear();
    if (m_pProgramWindow) Platform().DestroyWindow(m_pProgramWindow->Handle());
    m_pProgramWindow.reset();
    g_nPendingSaved = 0;
    g_crText = m_Saved.text;
    g_crShadow = m_Saved.shadow;
    g_nFontWidth = m_Saved.fontWidth;
    g_nFontSize = m_Saved.fontSize;
    g_bAntiAlias = m_Saved.antiAlias;
    g_bAutoMode = m_Saved.autoMode;
    VsReleaseAll();
    ScriptHarness::TearDown();
  }

  // The program's window, shown and in front.
  void ShowProgramWindow() {
    WindowCreateParams cs;
    cs.className = "QEL";
    cs.style = WS_POPUP;
    cs.cx = kVsWidth;
    cs.cy = kVsHeight;
    m_pProgramWindow = std::make_unique<CWindow>();
    // These ASSERTs leave only this helper on failure. The calling test keeps running with the
    // failure recorded.
    ASSERT_EQ(m_pProgramWindow->Create(&cs), 0);
    m_pProgramWindow->Show(SW_SHOW);
    ASSERT_NE(Platform().GetActiveWindow(), nullptr);
  }
  void CursorAt(int x, int y) { m_Keys.m_ptCursor = POINT{x, y}; }

  // Turns UTF-8 into the Shift-JIS bytes the drawing code takes.
  static std::string S(const char8_t* utf8) { return plat::Utf8ToSjis(reinterpret_cast<const char*>(utf8)); }
  // Needs at least two bytes. It packs the first two the same way DrawnGlyph stores a code.
  static uint16_t Code(const char8_t* utf8) {
    const std::string s = S(utf8);
    return static_cast<uint16_t>(static_cast<uint8_t>(s[0]) << 8 | static_cast<uint8_t>(s[1]));
  }
  // The glyphs of a text laid out from (x, y) one advance apart, in one colour.
  static std::vector<DrawnGlyph> Row(const char8_t* utf8, int x, int y, COLORREF colour, int advance = kAdvance) {
    const std::string s = S(utf8);
    std::vector<DrawnGlyph> out;
    // Each byte pair becomes one glyph, and an odd last byte is dropped. For example, the 8 bytes
    // of "【アイ】" give 4 glyphs at x, x+22, x+44 and x+66.
    for (size_t i = 0; i + 1 < s.size(); i += 2, x += advance)
      out.push_back({static_cast<uint16_t>(static_cast<uint8_t>(s[i]) << 8 | static_cast<uint8_t>(s[i + 1])), x, y,
                     colour});
    return out;
  }
  static std::vector<DrawnGlyph> Join(std::vector<std::vector<DrawnGlyph>> parts) {
    std::vector<DrawnGlyph> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  }

  // --- pictures
  static void Fill(VirtualScreen* screen, COLORREF rgb) { FillRect(screen, 0, 0, kVsWidth, kVsHeight, rgb); }
  // Does not clip: the rectangle must lie inside the screen. Pixels are 4 bytes each, and rows are
  // kVsWidth pixels apart.
  static void FillRect(VirtualScreen* screen, int x, int y, int w, int h, COLORREF rgb, uint8_t alpha = 0xFF) {
    for (int row = y; row < y + h; ++row)
      for (int col = x; col < x + w; ++col) Put(screen->m_pBits + (size_t{1} * row * kVsWidth + col) * 4, rgb, alpha);
  }
  // Writes 0xRRGGBB in memory order blue, green, red, then alpha.
  static void Put(uint8_t* p, uint32_t rgb, uint8_t alpha) {
    p[0] = static_cast<uint8_t>(rgb);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb >> 16);
    p[3] = alpha;
  }
  // A pixel as 0xRRGGBB.
  static uint32_t PixelAt(const VirtualScreen* screen, int x, int y) {
    const uint8_t* p = screen->m_pBits + (size_t{1} * y * kVsWidth + x) * 4;
    // Alpha is ignored, so two pixels that differ only in alpha compare equal.
    return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
  }

  // The whole picture of a screen as 0xRRGGBB values, to be painted with
  // what a drawing should change and compared.
  struct Picture {
    // Row-major, with kVsWidth pixels per row.
    std::vector<uint32_t> px;
    // Clips to the screen, so a window partly off the picture can be painted as it stands. For
    // example, y = -41 with h = 44 paints only rows 0 to 2.
    void Paint(int x, int y, int w, int h, uint32_t rgb) {
      for (int row = std::max(y, 0); row < std::min(y + h, kVsHeight); ++row)
        for (int col = std::max(x, 0); col < std::min(x + w, kVsWidth); ++col) px[size_t{1} * row * kVsWidth + col] = rgb;
    }
    void PaintFrom(const VirtualScreen* screen, int x, int y, int w, int h) {
      for (int row = std::max(y, 0); row < std::min(y + h, kVsHeight); ++row)
        for (int col = std::max(x, 0); col < std::min(x + w, kVsWidth); ++col)
          px[size_t{1} * row * kVsWidth + col] = PixelAt(screen, col, row);
    }
  };
  static Picture Snapshot(const VirtualScreen* screen) {
    Picture p;
    p.px.resize(size_t{kVsWidth} * kVsHeight);
    for (int y = 0; y < kVsHeight; ++y)
      for (int x = 0; x < kVsWidth; ++x) p.px[size_t{1} * y * kVsWidth + x] = PixelAt(screen, x, y);
    return p;
  }
  // Empty when the screen shows the picture; else the count of wrong pixels and the first.
  static std::string Differences(const VirtualScreen* screen, const Picture& expected) {
    // Counts every differing pixel but keeps only the first one in row-major order for the
    // message.
    int wrong = 0, fx = 0, fy = 0;
    uint32_t got = 0, want = 0;
    for (int y = 0; y < kVsHeight; ++y)
      for (int x = 0; x < kVsWidth; ++x) {
        const uint32_t have = PixelAt(screen, x, y), should = expected.px[size_t{1} * y * kVsWidth + x];
        if (have == should) continue;
        if (wrong++ == 0) fx = x, fy = y, got = have, want = should;
      }
    if (wrong == 0) return "";
    char text[128];
    std::snprintf(text, sizeof text, "%d pixels differ, first at (%d, %d): %06X instead of %06X", wrong, fx, fy, got,
                  want);
    return text;
  }

  // A still record of `cels` stacked cels of w x h in 32-bit pixels, each
  // cel one colour; format 24 (opaque) or 32 (by each pixel's alpha).
  template <typename Record>
  void MakeStill(Record* record, const char* name, int format, int x, int y, int w, int h,
                 std::vector<uint32_t> celColours, uint8_t alpha = 0xFF) {
    // The cels are stacked vertically in one block. For example, three 30 x 20 cels give a height
    // of 60, m_nLastCel 2 and 4 * 30 * 20 * 3 = 7200 bytes. The position and size are narrowed to
    // int16_t, so they must fit that range.
    const int cels = static_cast<int>(celColours.size());
    record->m_nX = static_cast<int16_t>(x);
    record->m_nY = static_cast<int16_t>(y);
    record->m_nWidth = static_cast<int16_t>(w);
    record->m_nHeight = static_cast<int16_t>(h * cels);
    record->m_nLastCel = static_cast<int8_t>(cels - 1);
    record->m_nFormat = static_cast<int8_t>(format);
    record->m_nPixelBytes = size_t{4} * w * h * cels;
    // The zeroed block is held by the record. TearDown frees it through m_Made.
    record->m_pPixels = static_cast<uint8_t*>(std::calloc(1, record->m_nPixelBytes));
    for (int c = 0; c < cels; ++c)
      for (int i = 0; i < w * h; ++i) Put(record->m_pPixels + (size_t{1} * c * w * h + i) * 4, celColours[c], alpha);
    std::snprintf(record->m_szName, sizeof record->m_szName, "%s", name);
    m_Made.push_back(record);
  }

  // A 32-bit picture of one colour and alpha.
  std::unique_ptr<CBuffer, void (*)(CBuffer*)> MakeBuffer(int w, int h, uint32_t rgb, uint8_t alpha = 0xFF) {
    // The deleter calls Destroy on the picture before deleting the object.
    std::unique_ptr<CBuffer, void (*)(CBuffer*)> b(new CBuffer, [](CBuffer* p) {
      p->Destroy();
      delete p;
    });
    b->Create(CBuffer::kModeHeap, w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Put(b->Pixel(x, y), rgb, alpha);
    return b;
  }

  // Filled by the glyph callback in call order. Tests clear it before each drawing they check.
  std::vector<DrawnGlyph> m_Log;
  CKeyManager m_Keys;
  std::vector<CSpriteHead*> m_Made;
  // Cleared in TearDown before the screens are released.
  std::vector<std::unique_ptr<CBuffer, void (*)(CBuffer*)>> m_Buffers;
  std::unique_ptr<CWindow> m_pProgramWindow;

 private:
  // Global settings as they were before SetUp, written back in TearDown.
  struct Saved {
    COLORREF text, shadow;
    int fontWidth, fontSize, antiAlias, autoMode;
  } m_Saved{};
  // Static so that the capture-free glyph callback can reach the current test's log. It is null
  // outside SetUp and TearDown.
  static inline std::vector<DrawnGlyph>* s_pLog = nullptr;
};
