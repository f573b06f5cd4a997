// Opens the input as an ".AOS" archive and reaches every member its index
// names, whole and streamed, before and after closing and reopening.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_input_file.h"
#include "frame/arc.h"

namespace {

const std::string& TempPath() {
  static const std::string path = FuzzInputPath("fuzz_arc", ".aos");
  return path;
}

void Reach(CArc* arc, const char* name) {
  arc->Find(name);
  const int size = arc->GetSize(name);
  if (size >= 0) {
    std::vector<uint8_t> buf(size);
    arc->ReadMember(name, buf.data());
  }
  if (const ArcStream* s = arc->SeekMember(name)) {
    uint8_t buf[64];
    const uint32_t positions[] = {0, s->size / 2, s->size - 1, s->size, 0xFFFFFFFFu};
    for (uint32_t pos : positions) s->ReadAt(pos, buf, sizeof(buf));
  }
}

// The names the input's index holds, as far as the input reaches, plus a few others.
std::vector<std::string> Names(const uint8_t* data, size_t size) {
  std::vector<std::string> names = {"", "START.SCR", "start.scr", "a"};
  for (size_t at = sizeof(ArcHeader); at + 32 <= size && names.size() < 68; at += sizeof(ArcEntry)) {
    const char* p = reinterpret_cast<const char*>(data + at);
    names.emplace_back(p, strnlen(p, 32));
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!WriteFuzzInput(TempPath(), data, size)) return 0;
  const std::vector<std::string> names = Names(data, size);
  CArc arc;
  arc.Open(TempPath(), size > 0 && (data[0] & 1));
  arc.GetCount();
  for (const std::string& n : names) Reach(&arc, n.c_str());
  arc.Close();
  Reach(&arc, names.back().c_str());
  arc.Reopen();
  for (const std::string& n : names) Reach(&arc, n.c_str());
  return 0;
}
