// Statements per second of the interpreter: a loop of three integer
// assignments among many declared variables, and a jump across a long file.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/bench_game_folder.h"
#include "scenario/core_state.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "scenario/script/interpreter.h"
#include "scenario/saved/read_marks.h"
#include "scenario/script/script_context.h"
#include "scenario/script/script_file.h"
#include "scenario/script/script_position.h"

namespace {

// A game folder with one script, the headless platform and a core object.
class ScriptBench {
 public:
  explicit ScriptBench(const std::string& text) {
    plat::Set(&m_Platform);
    m_Folder.Write("txt/B.TXT", text);
    SetCoreState(&m_Core);
    int32_t zero = 0;
    VarListAppend("reg", &g_ScriptRoot.m_pVars, VT_INT, &zero);
    VarListAppend("top", &g_ScriptRoot.m_pStack, VT_INT, &zero);
  }
  ~ScriptBench() {
    FreeScriptData();
    VarListFree(&g_ScriptRoot.m_pVars);
    VarListFree(&g_ScriptRoot.m_pStack);
    VarListFree(&g_pReadList);
    g_ScriptRoot = CScriptContext{};
    SetCoreState(nullptr);
    plat::Set(nullptr);
  }
  void Load() {
    LoadScript("B");
    std::strcpy(g_ScriptRoot.m_szFile, "B");
    std::strcpy(g_szSection, "START");
  }
  static void Step() { ScriptStep(DeepestContext()); }

 private:
  plat::HeadlessPlatform m_Platform;
  CCoreState m_Core;
  BenchGameFolder m_Folder;
};

void BM_WhileLoopAssignments(benchmark::State& state) {
  const int vars = static_cast<int>(state.range(0));
  ScriptBench bench("::START\r\n^wh(1==1)\r\n%a+=1\r\n%b=%a*3\r\n%c^=%b\r\n^endw\r\n::END\r\n");
  // The loop's variables are declared last, so each lookup passes the others.
  for (int i = 0; i < vars - 3; ++i) {
    int32_t v = i;
    VarListAppend(("v" + std::to_string(i)).c_str(), &g_ScriptRoot.m_pVars, VT_INT, &v);
  }
  for (const char* name : {"a", "b", "c"}) {
    int32_t v = 0;
    VarListAppend(name, &g_ScriptRoot.m_pVars, VT_INT, &v);
  }
  bench.Load();
  for (auto _ : state) ScriptBench::Step();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WhileLoopAssignments)->Arg(10)->Arg(100)->Arg(1000);

void BM_JumpAcrossLongFile(benchmark::State& state) {
  std::string text = "::START\r\n:TOP\r\n^jp(BOTTOM)\r\n";
  for (int i = 0; i < 60000; ++i) text += "%x=1\r\n";
  text += ":BOTTOM\r\n^jp(TOP)\r\n::END\r\n";
  ScriptBench bench(text);
  int32_t zero = 0;
  VarListAppend("x", &g_ScriptRoot.m_pVars, VT_INT, &zero);
  bench.Load();
  for (auto _ : state) ScriptBench::Step();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JumpAcrossLongFile);

}  // namespace
