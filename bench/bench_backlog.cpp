// One typical message (three lines of a page, a voice, a page end) added to
// a backlog that already holds ten thousand of them: the layout walk, the
// page bookkeeping and the append to the list.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/text/sjis.h"
#include "scenario/backlog/backlog.h"
#include "scenario/backlog/backlog_list.h"
#include "scenario/window/message_window.h"
#include "scenario/saved/settings.h"

namespace {

constexpr int kEarlierEntries = 10000;

std::string MessageText() {
  const char8_t* line = u8"吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。";
  std::string glyphs;
  while (glyphs.size() < 120) glyphs += plat::Utf8ToSjis(reinterpret_cast<const char*>(line));
  return "\\cv00123" + glyphs.substr(0, 120) + "\\f";
}

void BM_BacklogEntry(benchmark::State& state) {
  const int oldWidth = g_nFontWidth, oldSize = g_nFontSize;
  g_nFontWidth = g_nFontSize = 20;
  MakeBacklogWindow();
  ClearBacklog();
  const std::string text = MessageText();
  for (int i = 0; i < kEarlierEntries; ++i) AddBacklogEntry(text.c_str());
  for (auto _ : state) {
    AddBacklogEntry(text.c_str());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  ClearBacklog();
  FreeBacklogWindow();
  g_nFontWidth = oldWidth;
  g_nFontSize = oldSize;
}
// A fixed count, so that the backlog stays of the size measured.
BENCHMARK(BM_BacklogEntry)->Name("BacklogEntry")->Iterations(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
