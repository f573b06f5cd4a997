// Script evaluation over a root list of 100 variables, the conditions and
// expressions naming the ones furthest from the head.
#include <benchmark/benchmark.h>

#include <string>

#include "scenario/script/expr.h"
#include "scenario/script/script_context.h"

namespace {

class RootVars {
 public:
  RootVars() {
    int32_t zero = 0;
    VarListAppend("reg", &g_ScriptRoot.m_pVars, VT_INT, &zero);
    for (int32_t i = 0; i < 99; ++i) {
      std::string name = "flag" + std::to_string(i);
      VarListAppend(name.c_str(), &g_ScriptRoot.m_pVars, VT_INT, &i);
    }
  }
  ~RootVars() { VarListFree(&g_ScriptRoot.m_pVars); }
};

using Evaluator = int (*)(const char**);

void BM_Eval(benchmark::State& state, Evaluator eval, const char* text) {
  RootVars vars;
  for (auto _ : state) {
    const char* p = text;
    benchmark::DoNotOptimize(eval(&p));
  }
}
BENCHMARK_CAPTURE(BM_Eval, condition, static_cast<Evaluator>(EvalCondition), "%flag98>=97)");
BENCHMARK_CAPTURE(BM_Eval, expression, static_cast<Evaluator>(EvalExpr),
                  "%flag98*2+(%flag50-%flag97)/3");

}  // namespace
