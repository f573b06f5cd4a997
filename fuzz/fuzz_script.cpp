// The script loader and its line reader on arbitrary bytes: once as the plain
// text of a script, once as a packed script. State lives on from one input
// to the next, so the target runs with -detect_leaks=0 (leaks show at exit
// and in the tests); otherwise libFuzzer scans for leaks after nearly every
// input. Its inputs reach 80 KiB, past the 64 KiB logical line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/fuzz_flags.h"
#include "fuzz/fuzz_game_dir.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "scenario/script/script_context.h"
#include "scenario/script/script_file.h"
#include "scenario/message/text_mode.h"

namespace {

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

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  PutDefaultFlags(argc, argv, {"-max_len=81920", "-detect_leaks=0"});
  MakeFuzzGameDir({"txt", "SCR"});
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
  // A file is numbered as at its first reading until the script data is
  // freed: each mode reads files of its own name, or the mode of the first
  // input after a renewal would hold for the 255 after it.
  g_nTextMode = size ? data[0] % 4 : 0;
  const std::string mode = std::to_string(g_nTextMode);
  PutFuzzFile("txt/plain" + mode + ".TXT", data, size);
  PutFuzzFile("SCR/packed" + mode + ".scr", data, size);
  LoadScript(("plain" + mode).c_str());
  CheckLoaded();
  LoadScript(("packed" + mode).c_str(), "A");
  CheckLoaded();
  return 0;
}
