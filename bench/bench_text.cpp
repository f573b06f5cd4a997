// One anti-aliased glyph at the message text's default size drawn with
// DrawText, from the cache and made anew (the cache emptied each time, and
// two kanji taken in turn, so that no glyph the font rendered last is asked
// for again), beside a memcpy of one 1024 x 600 picture: a glyph made anew
// should cost no more than that copy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/app_base.h"
#include "graphics/text/anti_font.h"
#include "graphics/text/gdi_text.h"
#include "platform/headless/headless_platform.h"

namespace {

constexpr size_t kPictureBytes = size_t{1024} * 600 * 4;
constexpr int kMessageFontSize = 20;  // a new settings file's
const char* const kGlyphs[2] = {"\x8A\xBF", "\x8C\xEA"};  // kanji of many strokes

// The font set as the message text sets it: the same font at its normal
// size in the measuring DC.
class TextBench {
 public:
  TextBench() : m_Picture(kPictureBytes, 0) {
    plat::Set(&m_Platform);
    m_nOldMmx = g_App.m_bUseMmx;
    g_App.m_bUseMmx = 1;
    g_AntiFont.Init(nullptr, nullptr);
    m_LogFont.lfHeight = kMessageFontSize;
    m_LogFont.lfWeight = FW_BOLD;
    m_LogFont.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(m_LogFont.lfFaceName, "IPAGothic");
    m_hFont = CreateFontIndirectA(&m_LogFont);
    SelectObject(&m_Dc, m_hFont);
    g_AntiFont.SetFont(&m_LogFont, &m_Dc);
  }
  ~TextBench() {
    g_AntiFont.Release();
    DeleteObject(m_hFont);
    g_App.m_bUseMmx = m_nOldMmx;
    plat::Set(nullptr);
  }
  bool Ready() const { return m_hFont != nullptr; }
  void Draw(int which = 0) { g_AntiFont.DrawText(100, kGlyphs[which], m_Picture.data(), 0xFFFFFF, 100, 2); }

 private:
  plat::HeadlessPlatform m_Platform;
  std::vector<uint8_t> m_Picture;
  LOGFONTA m_LogFont;
  HDC__ m_Dc;
  HFONT m_hFont = nullptr;
  int m_nOldMmx = 0;
};

void BM_TypeGlyphCached(benchmark::State& state) {
  TextBench bench;
  if (!bench.Ready()) return state.SkipWithError("IPAGothic is not installed");
  bench.Draw();
  for (auto _ : state) {
    bench.Draw();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TypeGlyphCached)->Name("TypeGlyph/cached");

void BM_TypeGlyphCold(benchmark::State& state) {
  TextBench bench;
  if (!bench.Ready()) return state.SkipWithError("IPAGothic is not installed");
  int which = 0;
  for (auto _ : state) {
    g_AntiFont.FreeCache();
    bench.Draw(which);
    which ^= 1;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TypeGlyphCold)->Name("TypeGlyph/cold")->Unit(benchmark::kMicrosecond);

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint8_t> from(kPictureBytes, 0x5A), to(kPictureBytes, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kPictureBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kPictureBytes));
}
BENCHMARK(BM_Memcpy)->Name("Memcpy")->Unit(benchmark::kMicrosecond);

}  // namespace
