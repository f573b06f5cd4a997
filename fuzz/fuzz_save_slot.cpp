// The slot reader on arbitrary bytes: whatever it accepts is written and
// read back to the same record, and the check that prepares a load takes it
// against the game's script without touching the script in use. The target
// runs with -detect_leaks=0 (the script loaded once lives to the end).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_flags.h"
#include "fuzz/fuzz_game_dir.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "scenario/saved/save_slot_check.h"
#include "scenario/saved/save_slot_codec.h"
#include "scenario/script/script_file.h"

namespace {

// What the seeds in fuzz/corpus/save_slot name: script "main", section
// "START", the message on line 2.
constexpr char kScript[] = "::START\r\n[\x96\xbc]\x82\xd3\x82\xbd\x82\xc2\x82\xdf\x82\xcc\x95\xc5\x81\x42\r\n\r\n::END\r\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  PutDefaultFlags(argc, argv, {"-detect_leaks=0"});
  MakeFuzzGameDir({"txt"});
  PutFuzzFile("txt/main.TXT", reinterpret_cast<const uint8_t*>(kScript), sizeof kScript - 1);
  static plat::HeadlessPlatform platform;
  plat::Set(&platform);
  if (LoadScript("main") != 1) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> image(data, data + size);
  PreparedLoad load;
  if (ParseSlotImage(image, &load.record) != SlotParse::kParsed) return 0;
  SaveSlotRecord again;
  if (ParseSlotImage(BuildSlotImage(load.record), &again) != SlotParse::kParsed || !(again == load.record))
    std::abort();
  CVarNode* const lines = g_pLineList;
  PrepareSlotLoad(&load);
  if (g_pLineList != lines || !FileLine(2)) std::abort();
  return 0;
}
