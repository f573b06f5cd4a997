// setup.ini on arbitrary bytes: the profile reader asked for the registry key
// as start-up asks, and for names taken from the input itself. A value asked
// for with a limit is the whole value cut at most one byte short of the
// limit, between two Shift-JIS characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_game_dir.h"
#include "platform/files/profile_file.h"

namespace {

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool IsCharBoundary(const std::string& text, size_t at) {
  size_t i = 0;
  while (i < at) i += IsLead(static_cast<unsigned char>(text[i])) ? 2 : 1;
  return i == at;
}

void Ask(const std::string& path, std::string_view section, std::string_view key) {
  const std::string whole = plat::ReadProfileString(path, section, key, "0", 65536);
  for (size_t limit : {size_t{1}, size_t{3}, size_t{16}, size_t{4095}}) {
    const std::string value = plat::ReadProfileString(path, section, key, "0", limit);
    if (whole.size() <= limit) {
      if (value != whole) std::abort();
      continue;
    }
    if (value.size() > limit || value.size() + 1 < limit || whole.compare(0, value.size(), value) != 0 ||
        !IsCharBoundary(whole, value.size()))
      std::abort();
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
  Ask(path, "Reg", "SubKey");
  // A section and a key spelt as the input's first line spells them.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view line = text.substr(0, text.find('\n'));
  const size_t eq = line.find('=');
  Ask(path, line.substr(0, eq == std::string_view::npos ? line.size() : eq),
      eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1));
  return 0;
}
