// ASCII letters without regard to case, as the file names, archive members,
// profile keys and registry names of the games are compared. Bytes above 0x7F
// (Shift-JIS) compare as they are.
#pragma once
#include <string_view>

namespace plat {

inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

}  // namespace plat
