// The script loader and its line reader on arbitrary bytes: once as the plain
// text of a script, once as a packed script.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "scenario/script_file.h"
#include "scenario/text_mode.h"

namespace {

std::string g_Dir;

void Put(const std::string& name, const uint8_t* data, size_t size) {
  std::ofstream out(g_Dir + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "qel-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  g_Dir = pattern + "/";
  std::filesystem::create_directories(g_Dir + "txt");
  std::filesystem::create_directories(g_Dir + "SCR");
  setenv("QEL_GAME_DIR", g_Dir.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fresh platform per input: it records every message box it is shown.
  plat::HeadlessPlatform platform;
  plat::Set(&platform);
  // The first byte picks the text mode, which decides how text lines join.
  g_nTextMode = size ? data[0] % 4 : 0;
  Put("txt/plain.TXT", data, size);
  Put("SCR/packed.scr", data, size);
  LoadScript("plain");
  LoadScript("packed", "A");
  // Macros outlive loads, as in the game; let them pile up for a while only.
  static int runs = 0;
  if (++runs % 256 == 0) FreeScriptData();
  plat::Set(nullptr);
  return 0;
}
