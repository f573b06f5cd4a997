// Initialisation files as the profile calls read them: "[section]" lines and
// "key=value" lines, sections and keys without regard to ASCII case.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// The value of `key` in `section` of the file at `path`, with blanks around it
// taken off and one pair of surrounding quotes (" or ') removed, cut to at most
// `maxLen` bytes between Shift-JIS characters; `fallback` when the file, the
// section or the key is missing.
// The first section and the first key of a name count.
std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view fallback, size_t maxLen);

}  // namespace plat
