// A message box's text laid out to stay on the screen. SDL's box is as wide
// as its longest line and as tall as its lines, with no wrapping of its own,
// so that a long path would push the box and its buttons off the screen.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// `utf8` with every line wider than `columns` broken (a character outside
// ASCII counts as two columns): after the last '/' or blank of the line's
// second half where there is one, else at the width. When that makes more
// than `lines` lines, the first and the last are kept with "…" between them.
std::string FitBoxText(std::string_view utf8, size_t columns = 72, size_t lines = 20);

}  // namespace plat
