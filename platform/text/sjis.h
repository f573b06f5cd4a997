// Shift-JIS (code page 932) <-> UTF-8. The engine keeps Shift-JIS throughout;
// only the layer's edges (window titles, message boxes, file names, fonts) convert.
#pragma once
#include <string>
#include <string_view>

namespace plat {

// Unconvertible bytes become U+FFFD / '?'; never fails.
std::string SjisToUtf8(std::string_view sjis);
std::string Utf8ToSjis(std::string_view utf8);
// False, with *out untouched, when any character has no Shift-JIS form.
bool Utf8ToSjisExact(std::string_view utf8, std::string* out);

}  // namespace plat
