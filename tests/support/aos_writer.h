// Writes ".AOS" archives: the 273-byte header, the index of 40-byte entries,
// then the members' data in the order given. Used by the tests (which patch the
// bytes to make damaged archives) and by the aospack tool.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace aos {

constexpr size_t kHeaderSize = 273;
constexpr size_t kEntrySize = 40;
constexpr size_t kNameField = 261;    // the archive's own name in the header
constexpr size_t kMaxMemberName = 31;  // 32 bytes with the terminator

struct Member {
  std::string name;
  std::vector<uint8_t> data;
};

// File offsets of the fields, for tests that damage an archive.
constexpr size_t kDataBaseAt = 4;
constexpr size_t kIndexSizeAt = 8;
constexpr size_t EntryAt(size_t i) { return kHeaderSize + kEntrySize * i; }
constexpr size_t EntryOffsetAt(size_t i) { return EntryAt(i) + 32; }
constexpr size_t EntrySizeAt(size_t i) { return EntryAt(i) + 36; }

inline void PutU32(std::vector<uint8_t>* out, size_t at, uint32_t v) {
  if (out->size() < at + 4) out->resize(at + 4);
  for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The archive's bytes, or false when a member name is empty or longer than
// kMaxMemberName or the data do not fit 32-bit offsets. The name field holds
// archiveName cut to 260 bytes.
inline bool BuildArchive(const std::string& archiveName, const std::vector<Member>& members,
                         std::vector<uint8_t>* out) {
  const uint64_t indexSize = kEntrySize * members.size();
  uint64_t dataSize = 0;
  for (const Member& m : members) {
    if (m.name.empty() || m.name.size() > kMaxMemberName) return false;
    dataSize += m.data.size();
  }
  if (kHeaderSize + indexSize + dataSize > UINT32_MAX) return false;

  out->assign(kHeaderSize + indexSize, 0);
  PutU32(out, kDataBaseAt, static_cast<uint32_t>(kHeaderSize + indexSize));
  PutU32(out, kIndexSizeAt, static_cast<uint32_t>(indexSize));
  std::memcpy(out->data() + 12, archiveName.data(), std::min(archiveName.size(), kNameField - 1));

  uint32_t offset = 0;
  for (size_t i = 0; i < members.size(); ++i) {
    const Member& m = members[i];
    std::memcpy(out->data() + EntryAt(i), m.name.data(), m.name.size());
    PutU32(out, EntryOffsetAt(i), offset);
    PutU32(out, EntrySizeAt(i), static_cast<uint32_t>(m.data.size()));
    out->insert(out->end(), m.data.begin(), m.data.end());
    offset += static_cast<uint32_t>(m.data.size());
  }
  return true;
}

}  // namespace aos
