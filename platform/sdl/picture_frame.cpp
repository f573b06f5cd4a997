#include "platform/sdl/picture_frame.h"

#include <algorithm>
#include <cstring>

namespace plat {

PictureFrame::PictureFrame()
    : m_Pixels(static_cast<size_t>(kPictureWidth) * kPictureHeight) {}

void PictureFrame::Upload(const void* pixels, int pitch, const RECT& dest) {
  RECT r{std::max(dest.left, 0), std::max(dest.top, 0), std::min(dest.right, kPictureWidth),
         std::min(dest.bottom, kPictureHeight)};
  if (pixels == nullptr || r.left >= r.right || r.top >= r.bottom) return;
  const auto* src = static_cast<const uint8_t*>(pixels) +
                    static_cast<ptrdiff_t>(r.top - dest.top) * pitch + (r.left - dest.left) * 4;
  size_t bytes = static_cast<size_t>(r.right - r.left) * 4;
  std::lock_guard<std::mutex> lock(m_Mutex);
  // Rows that bring what the picture holds already change nothing on the
  // window (a button drawn again as it was): only the others count.
  int first = r.bottom, last = r.top;
  for (int y = r.top; y < r.bottom; ++y, src += pitch) {
    uint32_t* row = &m_Pixels[static_cast<size_t>(y) * kPictureWidth + r.left];
    if (std::memcmp(row, src, bytes) == 0) continue;
    std::memcpy(row, src, bytes);
    first = std::min(first, y);
    last = y + 1;
  }
  if (first < last) m_Changed.Add(RECT{r.left, first, r.right, last});
  m_bPending = true;
}

void PictureFrame::Show(const RECT& dest) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Dest = dest;
  m_bShown = true;
  m_bPending = true;
}

void PictureFrame::Hide() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_bShown = false;
  m_bPending = true;
}

void PictureFrame::MarkAllChanged() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Changed.Clear();
  m_Changed.Add(RECT{0, 0, kPictureWidth, kPictureHeight});
  m_bPending = true;
}

}  // namespace plat
