// The value commands: they answer in the result register "reg".
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/random.h"
#include "scenario/script/arg_values.h"
#include "scenario/script/args.h"
#include "scenario/commands/general_commands.h"
#include "scenario/script/number_text.h"
#include "scenario/script/script_error.h"
#include "scenario/script/var_value.h"

namespace {

// Index of the first argument that `better` prefers to every earlier one;
// the arguments run until the first missing one. 0 without arguments.
template <typename Better>
int32_t PickArgument(Better better) {
  int32_t best = 0;
  double bestValue = 0;
  for (int n = 0; n < kArgCount && g_anArgType[n] != 0; ++n) {
    const double value = ArgAsNumber(n);
    if (n == 0 || better(value, bestValue)) {
      best = n;
      bestValue = value;
    }
  }
  return best;
}

}  // namespace

void CmdMax() {
  SetResultInt(PickArgument([](double a, double b) { return a > b; }));
}

void CmdMin() {
  SetResultInt(PickArgument([](double a, double b) { return a < b; }));
}

// Anything but a text reads as the full-width zero.
void CmdNum() {
  SetResultInt(TextNumber(g_anArgType[0] == '$' ? ArgText(0) : "\x82\x4F"));
}

void CmdStr() {
  const std::string text = g_anArgType[0] == '%' || g_anArgType[0] == '!' ? ArgAsText(0) : "0";
  std::vector<char> wide(text.size() * 2 + 1);
  ToFullWidth(text.c_str(), wide.data());
  SetResult(VT_STRING, wide.data());
}

// Seeded from the clock at each call, as the games had it: two draws within
// one second give the same value.
void CmdRand() {
  if (g_anArgType[0] != '%') {
    ShowScriptErrorF(kCaptionDebug, u8"randコマンドの引数が不正です。");
    return;
  }
  plat::SeedRandom(plat::TimeSeconds());
  const int64_t divisor = static_cast<int64_t>(ArgInt(0)) + 1;
  const int64_t draw = plat::NextRandom();
  SetResultInt(divisor == 0 ? 0 : static_cast<int32_t>(draw % divisor));
}
