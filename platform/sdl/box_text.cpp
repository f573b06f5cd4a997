/*
 * Splits the text at each newline, breaks each line into pieces no wider than `columns`, and, when
 * there are too many pieces, keeps a head and a tail with an ellipsis line between them. Pieces
 * are views into `utf8`, joined with newlines only at the end.
 */
#include "platform/sdl/box_text.h"

#include <algorithm>
#include <vector>

namespace plat {

namespace {

// The bytes of the UTF-8 sequence that starts with `lead` (a stray byte is one).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

void BreakLine(std::string_view line, size_t columns, std::vector<std::string_view>* out) {
  while (true) {
    size_t at = 0, width = 0, breakAt = 0;
    while (at < line.size()) {
      const size_t length = std::min(SequenceLength(static_cast<unsigned char>(line[at])), line.size() - at);
      const size_t w = length == 1 ? 1 : 2;
      // The at > 0 test takes one character even when it alone is wider than `columns`, so each
      // pass removes at least one character and the loop ends.
      if (width + w > columns && at > 0) break;
      at += length;
      width += w;
      if ((line[at - 1] == '/' || line[at - 1] == ' ') && width * 2 >= columns) breakAt = at;
    }
    if (at == line.size()) {
      out->push_back(line);
      return;
    }
    const size_t cut = breakAt > 0 ? breakAt : at;
    out->push_back(line.substr(0, cut));
    line.remove_prefix(cut);
  }
}

}  // namespace

std::string FitBoxText(std::string_view utf8, size_t columns, size_t lines) {
  std::vector<std::string_view> broken;
  while (true) {
    const size_t end = utf8.find('\n');
    BreakLine(utf8.substr(0, end), columns, &broken);
    if (end == std::string_view::npos) break;
    utf8.remove_prefix(end + 1);
  }
  std::vector<std::string_view> kept = broken;
  if (lines >= 3 && broken.size() > lines) {
    // At the defaults 72 and 20: head 10, tail 9, plus the ellipsis line makes 20; lines >= 3
    // keeps both head and tail non-empty.
    const size_t head = lines / 2, tail = lines - head - 1;
    kept.assign(broken.begin(), broken.begin() + static_cast<std::ptrdiff_t>(head));
    kept.push_back(reinterpret_cast<const char*>(u8"…"));
    kept.insert(kept.end(), broken.end() - static_cast<std::ptrdiff_t>(tail), broken.end());
  }
  std::string text;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) text += '\n';
    text += kept[i];
  }
  return text;
}

}  // namespace plat
