// One frame of the reading page, where a player spends most of a game: a
// background, an animated sprite and a still one, falling snow, and a framed,
// half-transparent window with its buttons and a page of text waiting for a
// click. The whole application runs on the headless platform up to the page;
// a frame is the 30 Hz tick's work, from the redraw to the presentation.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "bench/bench_game_folder.h"
#include "graphics/scene/redraw_region.h"
#include "graphics/screen/screen_mode.h"
#include "platform/headless/headless_platform.h"
#include "platform/text/sjis.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "tools/imgwrite/image_writer.h"

namespace {

std::string AsText(const imgw::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Noise with alpha in [lowAlpha, 255].
imgw::Picture Noise(int w, int h, unsigned seed, int lowAlpha) {
  std::mt19937 rng(seed);
  imgw::Picture p;
  p.w = w;
  p.h = h;
  p.bgra.resize(size_t(w) * h * 4);
  for (size_t i = 0; i < p.bgra.size(); i += 4) {
    for (int c = 0; c < 3; ++c) p.bgra[i + c] = static_cast<uint8_t>(rng());
    p.bgra[i + 3] = static_cast<uint8_t>(lowAlpha + rng() % (256 - lowAlpha));
  }
  return p;
}

void WritePage(const BenchGameFolder& folder) {
  folder.Write("grp/bg.bmp", AsText(imgw::WriteBmp24(Noise(1024, 600, 1, 255), false)));
  folder.Write("grp/keeper.abm", AsText(imgw::WriteAbm32(Noise(300, 420, 2, 0))));
  std::vector<imgw::Picture> cels;
  for (unsigned i = 0; i < 4; ++i) cels.push_back(Noise(96, 96, 10 + i, 0));
  folder.Write("grp/lamp.abm", AsText(imgw::WriteAbmKind3(cels, {imgw::Sequence{0, {0, 1, 2, 3}}})));
  folder.Write("grp/frame.abm", AsText(imgw::WriteAbm32(Noise(960, 170, 3, 120))));
  for (const char* icon : {"pp", "fp"}) folder.Write(std::string("grp/") + icon + ".abm", AsText(imgw::WriteAbm32(Noise(24, 96, 4, 0))));
  for (const char* button : {"bsave", "bauto"})
    folder.Write(std::string("grp/") + button + ".abm", AsText(imgw::WriteAbm32(Noise(28, 84, 5, 0))));
  const std::string script =
      "::START\nmode(1)\nspr(4)\nfnt(22, 16777215, 2, 0)\nbgon(\"bg\", 0, 0)\n"
      "chon(3, \"lamp\", 82, 120, 0, 0)\nchon(1, \"keeper\", 330, 80, 0, 0)\nud(0)\nfall(1)\n"
      "wnd(1)\nwnd(0, 2, 32, 416)\nwnd(0, 6, \"frame\", 0, 0)\nwnd(0, 4, 40, 62, 8, 0, 3, 38)\n"
      "wnd(0, 7, \"fp\", -1, -1)\nwnd(0, 8, \"pp\")\n"
      "wnd(0, 9, \"bsave\", \"savemenu\", 714, 132)\nwnd(0, 9, \"bauto\", \"automode\", 884, 132)\n"
      "wndon(0)\n灯台守は今夜も、ひとりで灯をともしている。海は暗く、雪がしずかに降りはじめていた。\n\npause\n::END\n";
  std::string crlf;
  for (char c : script) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  folder.Write("txt/START.TXT", plat::Utf8ToSjis(crlf));
}

// Argument 1: the redraw held to what moved, as the program runs; 0: every
// frame redrawn whole.
void BM_ReadingPageFrame(benchmark::State& state) {
  g_bHoldTickRedraw = static_cast<int>(state.range(0));
  plat::HeadlessPlatform platform;
  plat::Set(&platform);
  BenchGameFolder folder;
  WritePage(folder);
  std::optional<std::string> oldRuntime;
  if (const char* old = std::getenv("XDG_RUNTIME_DIR")) oldRuntime = old;
  setenv("XDG_RUNTIME_DIR", folder.Dir().c_str(), 1);
  g_nScreenMode = 0;
  g_bMenuShown = 0;
  bool measured = false;
  // Two virtual seconds in, the page waits for its click: the frames are
  // measured there, inside the running program, which then closes.
  platform.At(platform.Now() + 2000, [&] {
    if (g_nPending != PND_FPROMPT) return platform.Close();
    const int presents = platform.PresentCount();
    for (auto _ : state) {
      platform.Advance(33);
      FrameUpdate();
    }
    measured = platform.PresentCount() - presents >= static_cast<int>(state.iterations());
    platform.Close();
  });
  platform.ExpectBox(IDOK);  // the quit question
  if (!folder.Ok() || QelMain() != 0 || !measured) state.SkipWithError("the page did not wait with a frame a tick");
  state.SetItemsProcessed(state.iterations());
  if (oldRuntime)
    setenv("XDG_RUNTIME_DIR", oldRuntime->c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
  plat::Set(nullptr);
  g_bHoldTickRedraw = 1;
}
BENCHMARK(BM_ReadingPageFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
