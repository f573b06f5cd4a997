/*
 * Keeps registry keys as sections of one ini-style file under the user's configuration folder.
 * OpenRegistryKey checks the key name, reads the whole file and has FindKey collect the key's
 * values. A key that is not found is appended as an empty section, and the file is rewritten
 * atomically with mode 0600 after the two folders above it are made with mode 0700.
 */
#include "platform/files/registry_store.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/files/ascii_case.h"
#include "platform/files/file.h"

namespace plat {
namespace {

// Only space, tab and '\r' count as blanks here.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool MakeFolder(const std::string& path) {
  // A folder that already exists counts as made; a file of that name does not.
  return mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && IsDirectory(path));
}

// Finds the key's values in the file's text. False when a line is neither a
// section, a value, a comment nor blank.
bool FindKey(std::string_view text, std::string_view key, bool* found, RegistryValues* values) {
  *found = false;
  bool inKey = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // A section line must end in ']': "[Key" marks the whole file as damaged rather than being
      // read loosely.
      if (line.back() != ']') return false;
      // Each section of the name counts, so values split over two sections are merged; emplace
      // keeps the first value of a repeated name.
      inKey = EqualNoCase(line.substr(1, line.size() - 2), key);
      *found = *found || inKey;
      continue;
    }
    const size_t eq = line.find('=');
    // A value line needs a name before '=': "=x" or a bare word makes the whole file unreadable.
    if (eq == std::string_view::npos || eq == 0) return false;
    if (inKey) values->emplace(std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1))));
  }
  return true;
}

}  // namespace

bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  // Compares byte by byte after ASCII lowering, so "abc" sorts before "ABD" and "Name" equals
  // "NAME".
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return AsciiLower(x) < AsciiLower(y); });
}

std::string RegistryFilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Only absolute paths are used: a relative XDG_CONFIG_HOME falls back to HOME.
  if (config != nullptr && config[0] == '/') return std::string(config) + "/qel/registry.ini";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/qel/registry.ini";
  return std::string();
}

bool OpenRegistryKey(const std::string& keyName, RegistryValues* values) {
  values->clear();
  // Brackets, line ends and NUL would break the section line written below; the explicit length of
  // 5 keeps the NUL in the set.
  if (keyName.empty() || keyName.find_first_of(std::string_view("[]\r\n\0", 5)) != std::string::npos)
    return false;
  const std::string path = RegistryFilePath();
  if (path.empty()) return false;
  std::vector<uint8_t> bytes;
  // A missing file reads as empty text, so the first key opened starts a new file.
  if (FileExists(path) && !ReadWholeFile(path, &bytes)) return false;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // A NUL byte anywhere is taken as a damaged file.
  if (text.find('\0') != std::string_view::npos) return false;
  bool found = false;
  if (!FindKey(text, keyName, &found, values)) {
    values->clear();
    return false;
  }
  if (found) return true;

  // A key that is not there is made, empty, as the registry makes it.
  const std::string folder = path.substr(0, path.rfind('/'));
  if (!MakeFolder(folder.substr(0, folder.rfind('/'))) || !MakeFolder(folder)) return false;
  std::string updated(text);
  // A last line without a newline gets one, so the new header starts a line of its own.
  if (!updated.empty() && updated.back() != '\n') updated += '\n';
  updated += "[" + keyName + "]\n";
  return WriteFileAtomic(path, updated.data(), updated.size(), 0600);
}

}  // namespace plat
