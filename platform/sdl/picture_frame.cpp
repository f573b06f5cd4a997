/*
 * Holds the picture in memory for the renderer. Upload clips a rectangle to the picture, copies it
 * in, and adds the row span that CopyChangedRows reports to the changed area. Show, Hide and
 * MarkAllChanged set the placement or widen the changes. Each takes the mutex and sets the pending
 * flag.
 */
#include "platform/sdl/picture_frame.h"

#include <algorithm>

#include "platform/picture_rows.h"

namespace plat {

PictureFrame::PictureFrame()
    : m_Pixels(static_cast<size_t>(kPictureWidth) * kPictureHeight) {}

void PictureFrame::Upload(const void* pixels, int pitch, const RECT& dest) {
  RECT r{std::max(dest.left, 0), std::max(dest.top, 0), std::min(dest.right, kPictureWidth),
         std::min(dest.bottom, kPictureHeight)};
  if (pixels == nullptr || r.left >= r.right || r.top >= r.bottom) return;
  // The source skips what the clip dropped: with dest.left -10, each row's copy starts 40 bytes
  // (10 pixels of four bytes) into the source row.
  const auto* src = static_cast<const uint8_t*>(pixels) +
                    static_cast<ptrdiff_t>(r.top - dest.top) * pitch + (r.left - dest.left) * 4;
  std::lock_guard<std::mutex> lock(m_Mutex);
  const ChangedRows changed = CopyChangedRows(m_Pixels.data(), src, pitch, r);
  if (changed.top < changed.bottom) m_Changed.Add(RECT{r.left, changed.top, r.right, changed.bottom});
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
