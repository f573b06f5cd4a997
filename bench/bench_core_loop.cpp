// The engine core's pass on the headless platform: what a pass costs while
// the script waits, and how many script lines a second reach the interpreter
// through the frame step compared with calling it directly.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>

#include "app/app_base.h"
#include "app/qel_base.h"
#include "bench/bench_game_folder.h"
#include "graphics/screen/screen_mode.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "scenario/script/interpreter.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "scenario/script/script_context.h"
#include "scenario/script/var_list.h"

namespace {

// The whole application started on the headless platform with `script` as
// the body of START, up to the first pass of the running script. The
// single-instance lock lives in the game folder.
class CoreBench {
 public:
  explicit CoreBench(const std::string& script) {
    plat::Set(&m_Platform);
    m_Folder.Write("txt/START.TXT", "::START\r\n" + script + "::END\r\n");
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) m_OldRuntimeDir = old;
    setenv("XDG_RUNTIME_DIR", m_Folder.Dir().c_str(), 1);
    g_nScreenMode = 0;
    g_bMenuShown = 0;
    if (!m_Folder.Ok() || g_App.Init() != 1) return;
    m_pCore = g_App.m_pQelBase;
    // The first due pass resets the message system and installs the tick.
    for (int i = 0; i < 2 && g_pfnFrameProc != MsgFrameTick; ++i) m_pCore->StepFrame();
  }
  ~CoreBench() {
    g_App.Exit();
    if (m_OldRuntimeDir)
      setenv("XDG_RUNTIME_DIR", m_OldRuntimeDir->c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    plat::Set(nullptr);
  }
  CoreBench(const CoreBench&) = delete;
  CoreBench& operator=(const CoreBench&) = delete;

  // Null when start-up failed.
  CQelBase* Core() const { return g_pfnFrameProc == MsgFrameTick ? m_pCore : nullptr; }
  bool ShowedBox() const { return !m_Platform.Boxes().empty(); }
  // Passes until the script waits on its pause (a pass is due every other time).
  bool RunToPause() const {
    for (int i = 0; i < 2 && g_nPending != PND_PAUSE; ++i) m_pCore->StepFrame();
    return g_nPending == PND_PAUSE;
  }

 private:
  plat::HeadlessPlatform m_Platform;
  BenchGameFolder m_Folder;
  std::optional<std::string> m_OldRuntimeDir;
  CQelBase* m_pCore = nullptr;
};

void DefineInts(std::initializer_list<const char*> names) {
  const int32_t zero = 0;
  for (const char* name : names) VarListAppend(name, &g_ScriptRoot.m_pVars, VT_INT, &zero);
}

// A burst of `loops` rounds of three integer assignments, then a pause; the
// outer loop starts the next burst once the pause is released.
std::string BurstScript(int64_t loops) {
  return "^wh(1==1)\r\n%n=0\r\n^wh(%n<" + std::to_string(loops) +
         ")\r\n%n+=1\r\n%b=%n*3\r\n%c^=%b\r\n^endw\r\npause\r\n^endw\r\n";
}

// Lines of one burst, run directly from one pause to the next.
int64_t LinesPerBurst() {
  g_nPending = 0;
  int64_t lines = 0;
  do {
    ScriptStep(DeepestContext());
    ++lines;
  } while (g_nPending == 0);
  return lines;
}

void BM_IdlePass(benchmark::State& state) {
  CoreBench bench("pause\r\n");
  CQelBase* core = bench.Core();
  if (!core) return state.SkipWithError("start-up failed");
  if (!bench.RunToPause()) return state.SkipWithError("the script does not wait");
  for (auto _ : state) {
    core->DispatchInput();
    core->StepFrame();
  }
  if (g_nPending != PND_PAUSE || bench.ShowedBox()) state.SkipWithError("the wait ended");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IdlePass);

void BM_ScriptBurst(benchmark::State& state) {
  CoreBench bench(BurstScript(state.range(0)));
  CQelBase* core = bench.Core();
  if (!core) return state.SkipWithError("start-up failed");
  DefineInts({"n", "b", "c"});
  if (!bench.RunToPause()) return state.SkipWithError("the burst does not end at the pause");
  const int64_t lines = LinesPerBurst();
  for (auto _ : state) {
    g_nPending = 0;
    core->StepFrame();
  }
  if (g_nPending != PND_PAUSE || bench.ShowedBox()) state.SkipWithError("a pass did not end at the pause");
  state.SetItemsProcessed(state.iterations() * lines);
  state.counters["lines/pass"] = static_cast<double>(lines);
}
BENCHMARK(BM_ScriptBurst)->ArgName("loops")->Arg(100)->Arg(1000)->Arg(10000);

void BM_ScriptStepDirect(benchmark::State& state) {
  CoreBench bench(BurstScript(state.range(0)));
  CQelBase* core = bench.Core();
  if (!core) return state.SkipWithError("start-up failed");
  DefineInts({"n", "b", "c"});
  if (!bench.RunToPause()) return state.SkipWithError("the burst does not end at the pause");
  for (auto _ : state) {
    g_nPending = 0;  // a pause is passed at once
    ScriptStep(DeepestContext());
  }
  if (bench.ShowedBox()) state.SkipWithError("the script failed");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScriptStepDirect)->ArgName("loops")->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
