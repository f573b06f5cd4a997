/*
 * Reads imgpack's two text lists: frame lists into FrameEntry records and sequence files into
 * imgw::Sequence records. Each reader gives ForEachLine a lambda that parses one trimmed line and
 * pushes it onto `out`, so the first refused line stops the read and leaves the entries before it
 * in `out`.
 */
#include "tools/imgpack/frame_lists.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace imgpack {
namespace {

// Calls `parse` with each line that holds something, without its outer
// blanks; stops at the first it refuses.
template <typename ParseFn>
bool ForEachLine(const std::string& path, std::string* error, ParseFn parse) {
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot open it";
    return false;
  }
  std::string line;
  // The count runs over every line, skipped ones included, so a message names the line as an
  // editor numbers it.
  for (int number = 1; std::getline(in, line); ++number) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    const size_t last = line.find_last_not_of(" \t\r");
    if (!parse(line.substr(first, last - first + 1))) {
      *error = path + ":" + std::to_string(number) + ": cannot read \"" + line + "\"";
      return false;
    }
  }
  if (in.bad()) {
    *error = path + ": cannot read it";
    return false;
  }
  return true;
}

}  // namespace

bool ReadFrameList(const std::string& path, bool layered, std::vector<FrameEntry>* out, std::string* error) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  out->clear();
  return ForEachLine(path, error, [&](const std::string& line) {
    FrameEntry e;
    std::istringstream fields(line);
    if (layered) {
      if (!(fields >> e.x >> e.y >> e.layer) || e.layer < 0 || e.layer > 255) return false;
      // The path is the rest of the line after the layer, so it may hold blanks; the outer ones
      // were already trimmed.
      fields >> std::ws;
      std::getline(fields, e.path);
    } else {
      e.path = line;
    }
    if (e.path.empty()) return false;
    // A relative path is joined onto the list's folder; an absolute one replaces the folder, as
    // std::filesystem's / does.
    e.path = (folder / e.path).string();
    out->push_back(e);
    return true;
  });
}

bool ReadSequences(const std::string& path, size_t frameCount, std::vector<imgw::Sequence>* out,
                   std::string* error) {
  out->clear();
  return ForEachLine(path, error, [&](const std::string& line) {
    std::istringstream fields(line);
    int mode = 0;
    if (!(fields >> mode) || mode < 0 || mode > 255) return false;
    imgw::Sequence s;
    s.mode = uint8_t(mode);
    for (long f; fields >> f;) {
      if (f < 0 || size_t(f) >= frameCount) return false;
      s.frames.push_back(uint16_t(f));
    }
    // Reading stops at the first token that is not a number; only the end of the line sets eof, so
    // "3 0 x" is refused while "3" gives an empty sequence.
    if (!fields.eof()) return false;
    out->push_back(s);
    return true;
  });
}

}  // namespace imgpack
