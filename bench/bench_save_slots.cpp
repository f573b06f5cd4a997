// Saving and loading the full game state of the save-slot tests: the slot
// image built, the staged parse (the file read into its record and the
// record made ready against the script), the thumbnail's Shrink2x of one
// picture (a picture's bytes an iteration, beside the Memcpy row), the four
// atomic writes of a save with and without the disk flush, and a whole load.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_game_folder.h"
#include "bench/bench_random_picture.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/picture/scale_kernels.h"
#include "graphics/screen/virtual_screen.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "platform/text/sjis.h"
#include "scenario/core_state.h"
#include "scenario/saved/global_vars.h"
#include "scenario/script/named_constants.h"
#include "scenario/saved/read_marks.h"
#include "scenario/saved/save_slot_capture.h"
#include "scenario/saved/save_slot_check.h"
#include "scenario/saved/save_slot_codec.h"
#include "scenario/saved/save_slots.h"
#include "scenario/saved/saved_file.h"
#include "scenario/script/script_context.h"
#include "tests/support/full_game_state.h"
#include "tools/imgwrite/image_writer.h"

namespace {

constexpr int kSlot = 7;

std::string CrLfSjis(const char* utf8) {
  std::string crlf;
  for (const char* p = utf8; *p; ++p) {
    if (*p == '\n') crlf += '\r';
    crlf += *p;
  }
  return plat::Utf8ToSjis(crlf);
}

// The headless platform in a game folder of its own, the screens, and the
// full state in the engine for the length of one benchmark.
class SlotBench {
 public:
  SlotBench() {
    plat::Set(&m_Platform);
    SetCoreState(&m_Core);
    if (!m_Folder.Ok()) return;
    m_Folder.Write("txt/story.TXT", CrLfSjis(kFullStateScript));
    for (const char* name : kFullStatePictures) {
      imgw::Picture p;
      p.w = 64;
      p.h = 96;
      p.bgra.assign(size_t(p.w) * p.h * 4, 0x80);
      const std::vector<uint8_t> bmp = imgw::WriteBmp24(p, true);
      m_Folder.Write(std::string("GRP/") + name + ".bmp", std::string(bmp.begin(), bmp.end()));
    }
    VsCreateAll(nullptr);
    const int32_t zero = 0;
    VarListAppend("reg", &g_ScriptRoot.m_pVars, VT_INT, &zero);
    VarListAppend("top", &g_ScriptRoot.m_pStack, VT_INT, &zero);
    AppendBuiltinConstants();
    LoadScript("story");
    std::snprintf(g_ScriptRoot.m_szFile, sizeof g_ScriptRoot.m_szFile, "story");
    std::snprintf(g_szSection, sizeof g_szSection, "START");
    m_bOk = g_pVsFront && MakeFullGameState() && m_Platform.Boxes().empty();
  }
  ~SlotBench() {
    FreeFullGameState();
    ClearEffectQueue();
    VarListFree(&g_ScriptRoot.m_pVars);
    VarListFree(&g_ScriptRoot.m_pStack);
    VarListFree(&g_pConstList);
    VarListFree(&g_pGlobalVarList);
    VarListFree(&g_pReadList);
    g_ScriptRoot = CScriptContext{};
    FreeScriptData();
    VsReleaseAll();
    SetCoreState(nullptr);
    plat::Set(nullptr);
  }
  bool Ok(benchmark::State& state) const {
    if (!m_bOk) state.SkipWithError("the state could not be made");
    return m_bOk;
  }
  bool Quiet() const { return m_Platform.Boxes().empty(); }
  const BenchGameFolder& Folder() const { return m_Folder; }

 private:
  plat::HeadlessPlatform m_Platform;
  CCoreState m_Core;
  BenchGameFolder m_Folder;
  bool m_bOk = false;
};

std::vector<uint8_t> SlotImageOfState() {
  SaveSlotRecord record;
  CaptureSlotRecord(&record);
  return BuildSlotImage(record);
}

// The record taken from the engine, and the image built from it.
void BM_CaptureSlotRecord(benchmark::State& state) {
  SlotBench bench;
  if (!bench.Ok(state)) return;
  for (auto _ : state) {
    SaveSlotRecord record;
    CaptureSlotRecord(&record);
    benchmark::DoNotOptimize(record.vars.data());
  }
}
BENCHMARK(BM_CaptureSlotRecord)->Name("SaveSlot/capture")->Unit(benchmark::kMicrosecond);

void BM_BuildSlotImage(benchmark::State& state) {
  SlotBench bench;
  if (!bench.Ok(state)) return;
  SaveSlotRecord record;
  CaptureSlotRecord(&record);
  size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> image = BuildSlotImage(record);
    bytes = image.size();
    benchmark::DoNotOptimize(image.data());
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_BuildSlotImage)->Name("SaveSlot/build-image")->Unit(benchmark::kMicrosecond);

void BM_ParseSlotImage(benchmark::State& state) {
  SlotBench bench;
  if (!bench.Ok(state)) return;
  const std::vector<uint8_t> image = SlotImageOfState();
  for (auto _ : state) {
    SaveSlotRecord record;
    if (ParseSlotImage(image, &record) != SlotParse::kParsed) state.SkipWithError("refused");
    benchmark::DoNotOptimize(record.vars.data());
  }
}
BENCHMARK(BM_ParseSlotImage)->Name("SaveSlot/parse")->Unit(benchmark::kMicrosecond);

// The parse and the check with the lists built and the script read again.
void BM_StagedLoad(benchmark::State& state) {
  SlotBench bench;
  if (!bench.Ok(state)) return;
  const std::vector<uint8_t> image = SlotImageOfState();
  for (auto _ : state) {
    PreparedLoad load;
    if (ParseSlotImage(image, &load.record) != SlotParse::kParsed || PrepareSlotLoad(&load) != LoadCheck::kReady)
      state.SkipWithError("refused");
  }
}
BENCHMARK(BM_StagedLoad)->Name("SaveSlot/staged-parse")->Unit(benchmark::kMicrosecond);

void BM_Shrink2x(benchmark::State& state) {
  bench_pictures::Picture source{21};
  CBuffer capture;
  capture.Create(CBuffer::kModeHeap, 512, 300);
  for (auto _ : state) {
    Shrink2x(&source.buffer, 0, 0, &capture, 0, 0, 512, 300);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * bench_pictures::kBytes);
  capture.Destroy();
}
BENCHMARK(BM_Shrink2x)->Name("SaveSlot/Shrink2x")->Unit(benchmark::kMicrosecond);

// SaveGame: the slot, its 614,400-byte thumbnail, global.dat and readal.dat,
// each through a temporary file flushed to the disk and renamed.
void BM_SaveGame(benchmark::State& state) {
  SlotBench bench;
  if (!bench.Ok(state)) return;
  const std::vector<uint8_t> thumbnail(512 * 300 * 4, 0x40);
  for (auto _ : state)
    if (SaveGame(kSlot, thumbnail.data(), 512, 300) != 1) state.SkipWithError("not saved");
  if (!bench.Quiet()) state.SkipWithError("a message was shown");
}
BENCHMARK(BM_SaveGame)->Name("SaveSlot/save-4-writes-fsync")->Unit(benchmark::kMillisecond);

// The same four files through a temporary and a rename, without the flushes:
// what the disk's flush costs is the difference.
void BM_WritesWithoutFlush(benchmark::State& state) {
  SlotBench bench;
  if (!bench.Ok(state)) return;
  const std::vector<uint8_t> thumbnail(512 * 300 * 4, 0x40);
  SaveGame(kSlot, thumbnail.data(), 512, 300);
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  for (const std::string& name : {SlotFileName(kSlot, false), SlotFileName(kSlot, true), std::string("global.dat"),
                                  std::string("readal.dat")}) {
    std::vector<uint8_t> bytes;
    ReadSavedFile(SavedFilePath(name.c_str()), &bytes);
    files.emplace_back(SavedFilePath(name.c_str()), std::move(bytes));
  }
  for (auto _ : state) {
    files[0].second = SlotImageOfState();
    for (const auto& [path, bytes] : files) {
      const std::string temp = path + ".bench";
      const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0 || write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) || close(fd) != 0 ||
          rename(temp.c_str(), path.c_str()) != 0)
        state.SkipWithError("write failed");
    }
  }
}
BENCHMARK(BM_WritesWithoutFlush)->Name("SaveSlot/save-4-writes-no-fsync")->Unit(benchmark::kMillisecond);

// LoadGame of the full state: read, checked, the pictures loaded, the scene
// drawn and the cross-fade started; well inside its 500 ms.
void BM_LoadGame(benchmark::State& state) {
  SlotBench bench;
  if (!bench.Ok(state)) return;
  if (SaveGame(kSlot, nullptr, 0, 0) != 1) return state.SkipWithError("not saved");
  for (auto _ : state)
    if (LoadGame(kSlot, 0) != 1) state.SkipWithError("not loaded");
  if (!bench.Quiet()) state.SkipWithError("a message was shown");
}
BENCHMARK(BM_LoadGame)->Name("SaveSlot/load-game")->Unit(benchmark::kMillisecond);

}  // namespace
