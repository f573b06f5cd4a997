// The readers of the saved files on arbitrary bytes: system.dat, global.dat
// and readal.dat in turn. Whatever a reader accepts must survive being written
// and read again unchanged. One platform serves every input (a new one clears
// two screen-sized pictures, which cost more than the reading); what an input
// leaves, in it and in the lists read, is cleared before the next.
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

plat::HeadlessPlatform& Platform() {
  static plat::HeadlessPlatform platform;
  return platform;
}

std::vector<char> Get(const char* name) {
  std::ifstream in(FuzzGameDir() + "save/" + name, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads the input as `name`; when it was accepted, writes and reloads it and
// checks that nothing changed.
void Check(const char* name, const uint8_t* data, size_t size, void (*load)(), void (*save)()) {
  PutFuzzFile(std::string("save/") + name, data, size);
  const size_t boxes = Platform().Boxes().size();
  load();
  if (Platform().Boxes().size() != boxes) return;  // refused, and said so
  save();
  const std::vector<char> first = Get(name);
  load();
  if (Platform().Boxes().size() != boxes) std::abort();  // our own file was refused
  save();
  if (Get(name) != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every input makes six flushed atomic writes: in memory they cost no disk.
  MakeFuzzGameDir({"save"}, "/dev/shm");
  plat::Set(&Platform());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check("system.dat", data, size, LoadSystemData, SaveSystemData);
  Check("global.dat", data, size, LoadGlobalVars, SaveGlobalVars);
  Check("readal.dat", data, size, LoadReadFlags, SaveReadFlags);
  VarListFree(&g_pGlobalVarList);
  VarListFree(&g_pReadList);
  g_ScriptRoot.m_pReadMark = nullptr;
  Platform().ForgetBoxes();
  return 0;
}
