// aospack OUT.AOS FILE...: packs files into an ".AOS" archive. Each member is
// named by its file's base name as given (at most 31 bytes); the archive's name
// field holds OUT's base name.
#include <cstdio>
#include <string>
#include <vector>

#include "../tests/support/aos_writer.h"
#include "frame/arc.h"
#include "platform/files/file.h"

namespace {

// Only '/' separates folders, so a path with backslashes stays whole and its length is checked as
// a name.
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Compares as ASCII without regard to case, so "a.txt" and "A.TXT" are the same name. Bytes at or
// above 0x80 must match exactly.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 0x20 : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The engine must find and read back every member by its name.
bool ReadsBack(const std::string& path, const std::vector<aos::Member>& members) {
  // Each member's size is checked before its bytes are read. Empty members are only size-checked.
  CArc arc;
  if (!arc.Open(path, 0)) return false;
  for (const aos::Member& m : members) {
    std::vector<uint8_t> got(m.data.size());
    if (arc.GetSize(m.name.c_str()) != static_cast<int>(m.data.size())) return false;
    if (!m.data.empty() && (arc.ReadMember(m.name.c_str(), got.data()) != static_cast<int>(got.size()) ||
                            got != m.data)) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Every name is checked for length and duplicates, and every file is read, before any archive is
// built. Exit code 2 means usage; 1 means any other failure.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: aospack OUT.AOS FILE...\n");
    return 2;
  }
  const std::string out = argv[1];
  std::vector<aos::Member> members;
  for (int i = 2; i < argc; ++i) {
    aos::Member m{BaseName(argv[i]), {}};
    if (m.name.empty() || m.name.size() > aos::kMaxMemberName) {
      std::fprintf(stderr, "aospack: %s: the name must be 1 to %zu bytes\n", argv[i], aos::kMaxMemberName);
      return 1;
    }
    for (const aos::Member& other : members) {
      if (SameName(other.name, m.name)) {
        std::fprintf(stderr, "aospack: %s: a member of that name is already packed\n", argv[i]);
        return 1;
      }
    }
    if (!plat::ReadWholeFile(argv[i], &m.data)) {
      std::fprintf(stderr, "aospack: cannot read %s\n", argv[i]);
      return 1;
    }
    members.push_back(std::move(m));
  }
  std::vector<uint8_t> bytes;
  if (!aos::BuildArchive(BaseName(out), members, &bytes)) {
    std::fprintf(stderr, "aospack: the files do not fit one archive\n");
    return 1;
  }
  if (!plat::WriteFileAtomic(out, bytes.data(), bytes.size())) {
    std::fprintf(stderr, "aospack: cannot write %s\n", out.c_str());
    return 1;
  }
  // The check runs on the file as written, so a member the engine cannot find is reported even
  // though the write succeeded.
  if (!ReadsBack(out, members)) {
    std::fprintf(stderr, "aospack: internal error: %s does not read back\n", out.c_str());
    return 1;
  }
  return 0;
}
