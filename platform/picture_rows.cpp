#include "platform/picture_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/platform.h"

namespace plat {

ChangedRows CopyChangedRows(uint32_t* picture, const uint8_t* src, int pitch, const RECT& r) {
  const size_t bytes = static_cast<size_t>(r.right - r.left) * 4;
  ChangedRows changed{r.bottom, r.top};
  for (int y = r.top; y < r.bottom; ++y, src += pitch) {
    uint32_t* row = picture + static_cast<size_t>(y) * kPictureWidth + r.left;
    // A row that brings what the picture holds already changes nothing on the window.
    if (std::memcmp(row, src, bytes) == 0) continue;
    std::memcpy(row, src, bytes);
    changed.top = std::min(changed.top, y);
    changed.bottom = y + 1;
  }
  return changed;
}

}  // namespace plat
