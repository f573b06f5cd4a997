// The script loader and its line reader on arbitrary bytes: once as the plain
// text of a script, once as a packed script. State lives on from one input
// to the next, so run it with -detect_leaks=0 (leaks show at exit and in the
// tests); otherwise libFuzzer scans for leaks after nearly every input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "scenario/script_context.h"
#include "scenario/script_file.h"
#include "scenario/text_mode.h"

namespace {

std::string g_Dir;

void Put(const std::string& name, const uint8_t* data, size_t size) {
  std::ofstream out(g_Dir + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// Whatever the bytes, the root context stands on a section label and the
// file's last line is "::END", which the label "END" names.
void CheckLoaded() {
  CVarNode* at = g_ScriptRoot.m_pLineNode;
  CVarNode* last = VarListTail(g_pLineList);
  CVarNode* end = VarListFind(&g_pLabelList, "END");
  if (!at || std::strncmp(VarText(at), "::", 2) != 0 || !last || !end ||
      std::strcmp(VarText(last), "::END") != 0 || std::to_string(VarInt(end)) != last->m_szName)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "qel-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  g_Dir = pattern + "/";
  std::filesystem::create_directories(g_Dir + "txt");
  std::filesystem::create_directories(g_Dir + "SCR");
  setenv("QEL_GAME_DIR", g_Dir.c_str(), 1);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_Dir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The platform records every message box it is shown, and macros outlive
  // loads as in the game: both are renewed every 256 inputs.
  static std::unique_ptr<plat::HeadlessPlatform> platform;
  static int runs = 0;
  if (runs++ % 256 == 0) {
    FreeScriptData();
    plat::Set(nullptr);
    platform = std::make_unique<plat::HeadlessPlatform>();
    plat::Set(platform.get());
  }
  // The first byte picks the text mode, which decides how text lines join.
  g_nTextMode = size ? data[0] % 4 : 0;
  Put("txt/plain.TXT", data, size);
  Put("SCR/packed.scr", data, size);
  LoadScript("plain");
  CheckLoaded();
  LoadScript("packed", "A");
  CheckLoaded();
  return 0;
}
