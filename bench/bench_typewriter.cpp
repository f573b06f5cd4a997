// A full message page typed at once (skip state 2: three lines of 30 glyphs,
// their glyphs drawn once before), beside a memcpy of one 1024 x 600 picture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/effects/effect_queue.h"
#include "graphics/screen/virtual_screen.h"
#include "platform/headless/headless_platform.h"
#include "platform/text/sjis.h"
#include "scenario/window/message_window.h"
#include "scenario/message/pending.h"
#include "scenario/saved/read_marks.h"
#include "scenario/script/script_context.h"
#include "scenario/saved/settings.h"
#include "scenario/text/text_buffer.h"
#include "scenario/text/typewriter.h"

namespace {

// One frame at 4 bytes per pixel: 1024 × 600 × 4 = 2,457,600 bytes.
constexpr size_t kPictureBytes = size_t{1024} * 600 * 4;

// The reference row: the page's time is read against one full-frame copy.
void BM_Memcpy(benchmark::State& state) {
  std::vector<uint8_t> src(kPictureBytes, 0x5A), dst(kPictureBytes);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), kPictureBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kPictureBytes));
}
BENCHMARK(BM_Memcpy)->Name("Memcpy")->Unit(benchmark::kMicrosecond);

// Ninety glyphs of kana and kanji with punctuation, as a page of a game has them.
std::string PageText() {
  // Every character here is full-width, so each is two bytes in Shift-JIS; the loop appends the
  // line until there are at least 180 bytes and cuts there, giving 90 glyphs, three lines of 30.
  const char8_t* line = u8"吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。";
  std::string out;
  while (out.size() < 180) out += plat::Utf8ToSjis(reinterpret_cast<const char*>(line));
  return out.substr(0, 180);
}

void TypePage(CMsgWindow* window, const std::string& text) {
  ResetTextPosition(window);
  g_pLogLine[0] = '\0';
  // Copies the terminating zero too, so g_pTextBuf must hold at least 181 bytes.
  std::memcpy(g_pTextBuf, text.c_str(), text.size() + 1);
  g_ScriptRoot.m_pRead = g_ScriptRoot.m_pTextStart = g_pTextBuf;
  // The page's state is set up before TypeMessageText: a pending message, with skip state 2 so the
  // whole page is typed in the one call.
  SetEffect(kEffectTypewriter, 0);
  g_nPending = PND_MSG;
  g_nSkipState = 2;
  TypeMessageText();
}

void BM_SkipPage(benchmark::State& state) {
  plat::HeadlessPlatform platform;
  plat::Set(&platform);
  VsCreateAll(nullptr);
  // The font settings are saved here and put back at the end, so later benchmarks in the same run
  // see them unchanged.
  const int oldWidth = g_nFontWidth, oldSize = g_nFontSize, oldAntiAlias = g_bAntiAlias;
  g_nFontWidth = g_nFontSize = 24;
  g_bAntiAlias = 1;
  VsCreateFont(g_pVsFront, plat::Utf8ToSjis("ＭＳ ゴシック").c_str(), g_nFontSize);
  if (!g_pVsFront->m_hFont) state.SkipWithError("no Japanese face installed");
  CMsgWindow window{};
  window.m_nX = 40;
  window.m_nY = 440;
  window.m_nW = 944;
  window.m_nH = 150;
  window.m_nOriginX = 20;
  window.m_nOriginY = 16;
  window.m_nCharGap = 2;
  window.m_nLineGap = 6;
  window.m_nCharsPerLine = 30;
  window.m_nLinesPerPage = 3;
  window.m_nShown = 1;
  CMsgWindow* windows[] = {&window};
  g_ppMsgWnd = windows;
  g_nMsgWndCount = 1;
  g_nCurMsgWnd = 0;
  const std::string text = PageText();
  // This untimed first pass draws the glyphs once, so the loop times the page with those glyphs
  // already drawn.
  TypePage(&window, text);  // the glyphs are drawn once before
  for (auto _ : state) {
    TypePage(&window, text);
    benchmark::ClobberMemory();
  }
  // Clears the window pointers before the stack-allocated window goes out of scope.
  g_ppMsgWnd = nullptr;
  g_nMsgWndCount = 0;
  g_nCurMsgWnd = -1;
  g_nPending = 0;
  g_nSkipState = 1;
  ResetEffectQueue();
  VarListFree(&g_pReadList);
  g_ScriptRoot.m_pReadMark = nullptr;
  g_nFontWidth = oldWidth;
  g_nFontSize = oldSize;
  g_bAntiAlias = oldAntiAlias;
  VsReleaseAll();
  plat::Set(nullptr);
}
BENCHMARK(BM_SkipPage)->Name("SkipPage")->Unit(benchmark::kMicrosecond);

}  // namespace
