// The text files that describe imgpack's animations. In both, blank lines and
// lines starting with '#' are skipped.
#pragma once
#include <string>
#include <vector>

#include "tools/imgwrite/image_writer.h"

namespace imgpack {

// A frame list: one picture path a line; for the layered kind "x y layer
// path". Relative paths are taken from the list's folder.
struct FrameEntry {
  int x = 0, y = 0;
  int layer = 0;
  std::string path;
};

// False with a message naming the line when the file cannot be read or a
// line does not parse (layered: x, y integers, layer 0 to 255).
bool ReadFrameList(const std::string& path, bool layered, std::vector<FrameEntry>* out, std::string* error);

// A sequence file: one sequence a line, "mode f0 f1 ...", mode 0 to 255 and
// frame indices below `frameCount`.
bool ReadSequences(const std::string& path, size_t frameCount, std::vector<imgw::Sequence>* out,
                   std::string* error);

}  // namespace imgpack
