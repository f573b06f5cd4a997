/*
 * Lists the mount roots where a disc may be found, each ending in '/'. An environment list takes
 * the place of the search when set. Otherwise the process's mounts table is read, and
 * MediaRootsInMounts keeps the mount points of iso9660 and udf file systems, undoing the table's
 * octal escapes.
 */
#include "platform/files/removable_media.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace plat {
namespace {

std::string WithSlash(std::string root) {
  if (!root.empty() && root.back() != '/') root += '/';
  return root;
}

// The mounts file writes blanks, tabs, newlines and backslashes as \ooo.
std::string Unescape(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // Only a backslash followed by three octal digits, the first 0–3, is an escape: "\040" is 0*64
    // + 4*8 + 0 = 32, a space.
    if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
        field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> RemovableMediaRoots() {
  std::vector<std::string> roots;
  if (const char* list = std::getenv("QEL_MEDIA_ROOTS")) {
    std::string text(list);
    size_t pos = 0;
    // The <= lets the last entry be read; empty entries are skipped, so "a::b" gives "a/" and
    // "b/", and an empty list gives no roots.
    while (pos <= text.size()) {
      size_t end = text.find(':', pos);
      if (end == std::string::npos) end = text.size();
      if (end > pos) roots.push_back(WithSlash(text.substr(pos, end - pos)));
      pos = end + 1;
    }
    return roots;
  }
  std::ifstream mounts("/proc/self/mounts");
  std::stringstream text;
  text << mounts.rdbuf();
  return MediaRootsInMounts(text.str());
}

std::vector<std::string> MediaRootsInMounts(std::string_view mountsText) {
  std::vector<std::string> roots;
  std::istringstream lines{std::string(mountsText)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, point, type;
    // Splits on blanks into the device, the mount point and the type; the point is unescaped
    // afterwards because blanks inside it are written escaped.
    if (fields >> device >> point >> type && (type == "iso9660" || type == "udf"))
      roots.push_back(WithSlash(Unescape(point)));
  }
  return roots;
}

}  // namespace plat
