// setup.ini on arbitrary bytes: the profile reader asked for the registry key
// as start-up asks, and for names taken from the input itself. A value never
// passes its limit nor ends inside a Shift-JIS character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_game_dir.h"
#include "platform/profile_file.h"

namespace {

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

void Ask(const std::string& path, std::string_view section, std::string_view key, size_t maxLen) {
  const std::string value = plat::ReadProfileString(path, section, key, "0", maxLen);
  if (value.size() > maxLen && value != "0") std::abort();
  for (size_t i = 0; i < value.size(); ++i) {
    if (IsLead(static_cast<unsigned char>(value[i])) && ++i == value.size()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeFuzzGameDir({}, "/dev/shm");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PutFuzzFile("setup.ini", data, size);
  const std::string path = FuzzGameDir() + "setup.ini";
  Ask(path, "Reg", "SubKey", 4095);
  Ask(path, "Reg", "SubKey", 3);
  // A section and a key spelt as the input's first line spells them.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view line = text.substr(0, text.find('\n'));
  const size_t eq = line.find('=');
  Ask(path, line.substr(0, eq == std::string_view::npos ? line.size() : eq), eq == std::string_view::npos ? "" : line.substr(eq + 1), 16);
  return 0;
}
