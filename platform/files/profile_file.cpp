/*
 * Reads one value from an initialisation file by scanning its text line by line. Blank lines and
 * lines starting with ';' are skipped, a '[' line opens or ends the wanted section, and the first
 * matching key=value inside it gives the value. The result, whether found or the fallback, is then
 * cut to maxLen bytes on a Shift-JIS character boundary.
 */
#include "platform/files/profile_file.h"

#include <cstdint>
#include <vector>

#include "platform/files/ascii_case.h"
#include "platform/files/file.h"

namespace plat {
namespace {

// Covers space, tab and the line-end and feed characters, so the '\r' left by a CRLF line goes
// with the other blanks.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view fallback, size_t maxLen) {
  std::vector<uint8_t> bytes;
  std::string value(fallback);
  if (ReadWholeFile(path, &bytes)) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    bool inSection = false;
    bool seenSection = false;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view line = Trim(text.substr(pos, end - pos));
      pos = end + 1;
      if (line.empty() || line.front() == ';') continue;
      if (line.front() == '[') {
        const size_t close = line.find(']');
        // Without ']' the rest of the line is the name: "[Game" reads as "Game".
        const std::string_view name = Trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
        // Only the first section of the name is read, as the profile calls do.
        if (inSection) break;
        inSection = !seenSection && EqualNoCase(name, section);
        seenSection = seenSection || inSection;
        continue;
      }
      const size_t eq = line.find('=');
      // Lines outside the section, lines without '=' and other keys are skipped; the key is
      // trimmed first, so "Name = x" matches "Name".
      if (!inSection || eq == std::string_view::npos || !EqualNoCase(Trim(line.substr(0, eq)), key)) continue;
      std::string_view v = Trim(line.substr(eq + 1));
      // Quotes come off only as a matching pair: 'abc' gives abc, while 'abc" stays as written.
      if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
      value.assign(v);
      break;
    }
  }
  if (value.size() > maxLen) {
    // Cut between characters: a lead byte never stays without its follower.
    size_t keep = 0;
    while (keep < maxLen) {
      const uint8_t c = static_cast<uint8_t>(value[keep]);
      // Shift-JIS lead bytes 0x81–0x9F and 0xE0–0xFC take two bytes. With maxLen 3 and the value
      // 'A', a two-byte character, 'B', keep reaches 3 and the pair stays; with maxLen 2 the pair
      // would pass the limit, so only 'A' is kept.
      const size_t len = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
      if (keep + len > maxLen) break;
      keep += len;
    }
    value.resize(keep);
  }
  return value;
}

}  // namespace plat
