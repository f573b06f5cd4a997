// The game picture as the window shows it: a copy in memory that any thread
// may write, the rectangles changed since the renderer last took them, and
// where in the client area it goes. The renderer (main thread) takes the changes.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/platform.h"
#include "platform/sdl/changed_area.h"
#include "platform/system/zeroed_array.h"

namespace plat {

class PictureFrame {
 public:
  PictureFrame();

  void Upload(const void* pixels, int pitch, const RECT& dest);
  void Show(const RECT& dest);
  void Hide();
  // Everything counts as changed again (the texture was lost).
  void MarkAllChanged();

  // What the renderer needs to draw, under the lock: place(dest, shown) with
  // where the picture goes and whether it was ever shown, then
  // upload(rows, pitch, rect) for each changed rectangle.
  template <typename Place, typename Upload>
  void Take(Place place, Upload upload) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bPending = false;
    place(m_Dest, m_bShown);
    for (const RECT& r : m_Changed.Rects()) {
      upload(&m_Pixels[static_cast<size_t>(r.top) * kPictureWidth + r.left], kPictureWidth * 4, r);
    }
    m_Changed.Clear();
  }
  // Something was uploaded or shown since the last Take.
  bool Pending() const { return m_bPending; }

 private:
  std::mutex m_Mutex;
  ZeroedArray<uint32_t> m_Pixels;  // black until drawn
  ChangedArea m_Changed;  // inside the picture
  RECT m_Dest;
  bool m_bShown = false;
  std::atomic<bool> m_bPending{false};
};

}  // namespace plat
