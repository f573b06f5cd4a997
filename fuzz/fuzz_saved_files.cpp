// The readers of the saved files on arbitrary bytes: system.dat, global.dat
// and readal.dat in turn. Whatever a reader accepts must survive being written
// and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_game_dir.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "scenario/saved/global_vars.h"
#include "scenario/saved/read_marks.h"
#include "scenario/script/script_context.h"
#include "scenario/saved/system_data.h"

namespace {

std::vector<char> Get(const char* name) {
  std::ifstream in(FuzzGameDir() + "save/" + name, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads the input as `name`; when it was accepted, writes and reloads it and
// checks that nothing changed.
void Check(plat::HeadlessPlatform& platform, const char* name, const uint8_t* data, size_t size,
           void (*load)(), void (*save)()) {
  PutFuzzFile(std::string("save/") + name, data, size);
  const size_t boxes = platform.Boxes().size();
  load();
  if (platform.Boxes().size() != boxes) return;  // refused, and said so
  save();
  const std::vector<char> first = Get(name);
  load();
  if (platform.Boxes().size() != boxes) std::abort();  // our own file was refused
  save();
  if (Get(name) != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every input makes six flushed atomic writes: in memory they cost no disk.
  MakeFuzzGameDir({"save"}, "/dev/shm");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::HeadlessPlatform platform;
  plat::Set(&platform);
  Check(platform, "system.dat", data, size, LoadSystemData, SaveSystemData);
  Check(platform, "global.dat", data, size, LoadGlobalVars, SaveGlobalVars);
  Check(platform, "readal.dat", data, size, LoadReadFlags, SaveReadFlags);
  VarListFree(&g_pGlobalVarList);
  VarListFree(&g_pReadList);
  g_ScriptRoot.m_pReadMark = nullptr;
  plat::Set(nullptr);
  return 0;
}
