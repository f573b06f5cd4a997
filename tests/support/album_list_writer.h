// Writes the galleries' list files from a small text description, one entry
// a line: a name and a number (the picture's group, or the scene's number
// given to the script), blanks between; empty lines and lines starting with
// '#' are skipped. A picture list is its 48-byte records, then the record
// count and the count of groups (runs of one group number); a scene list is
// its records, then the record count. Used by the tests (which damage the
// bytes) and by the listpack tool.
#pragma once
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace albums {

constexpr size_t kRecordSize = 48;
constexpr size_t kMaxName = 31;  // 32 bytes with the terminator
constexpr size_t kMaxScenes = 255;

struct Entry {
  std::string name;
  int32_t number = 0;
};

// False with the 1-based number of the first line that is not "NAME NUMBER"
// or whose name is longer than kMaxName bytes.
inline bool Parse(std::string_view text, std::vector<Entry>* out, int* badLine) {
  out->clear();
  std::istringstream lines{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    Entry e;
    std::string rest;
    if (!(fields >> e.name) || e.name[0] == '#') continue;
    if (!(fields >> e.number) || (fields >> rest) || e.name.size() > kMaxName) {
      *badLine = number;
      return false;
    }
    out->push_back(e);
  }
  return true;
}

inline void PutWord(std::vector<uint8_t>* out, size_t at, int32_t value) {
  const uint32_t v = uint32_t(value);
  for (int i = 0; i < 4; ++i) (*out)[at + i] = uint8_t(v >> (8 * i));
}

// The records: the name, the seen mark 0, the number at `numberAt`.
inline std::vector<uint8_t> Records(const std::vector<Entry>& entries, size_t numberAt, size_t trailer) {
  std::vector<uint8_t> out(entries.size() * kRecordSize + trailer, 0);
  for (size_t i = 0; i < entries.size(); ++i) {
    std::memcpy(&out[i * kRecordSize], entries[i].name.data(), std::min(entries[i].name.size(), kMaxName));
    PutWord(&out, i * kRecordSize + numberAt, entries[i].number);
  }
  return out;
}

inline int32_t CountGroups(const std::vector<Entry>& entries) {
  int32_t groups = 0;
  for (size_t i = 0; i < entries.size(); ++i)
    if (i == 0 || entries[i].number != entries[i - 1].number) ++groups;
  return groups;
}

inline std::vector<uint8_t> BuildPictureList(const std::vector<Entry>& entries) {
  std::vector<uint8_t> out = Records(entries, 36, 8);
  PutWord(&out, out.size() - 8, int32_t(entries.size()));
  PutWord(&out, out.size() - 4, CountGroups(entries));
  return out;
}

// At most kMaxScenes entries: the count is read from one byte.
inline std::vector<uint8_t> BuildSceneList(const std::vector<Entry>& entries) {
  std::vector<uint8_t> out = Records(entries, 44, 4);
  PutWord(&out, out.size() - 4, int32_t(entries.size()));
  return out;
}

// The same from a description that must parse.
inline std::vector<uint8_t> PictureList(std::string_view text) {
  std::vector<Entry> entries;
  int bad = 0;
  Parse(text, &entries, &bad);
  return BuildPictureList(entries);
}
inline std::vector<uint8_t> SceneList(std::string_view text) {
  std::vector<Entry> entries;
  int bad = 0;
  Parse(text, &entries, &bad);
  return BuildSceneList(entries);
}

}  // namespace albums
