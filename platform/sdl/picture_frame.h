// The game picture as the window shows it: a copy in memory that any thread
// may write, the rectangle changed since the renderer last took it, and where
// in the client area it goes. The renderer (main thread) takes the changes.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/platform.h"
#include "platform/zeroed_array.h"

namespace plat {

class PictureFrame {
 public:
  PictureFrame();

  void Upload(const void* pixels, int pitch, const RECT& dest);
  void Show(const RECT& dest);
  void Hide();
  // Everything counts as changed again (the texture was lost).
  void MarkAllChanged();

  // What the renderer needs to draw: calls upload(rows, pitch, rect) for the
  // changed rectangle, under the lock, then fills the destination. False while
  // the picture was never shown.
  template <typename Upload>
  bool Take(Upload upload, RECT* dest) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bPending = false;
    if (m_Changed.right > m_Changed.left && m_Changed.bottom > m_Changed.top) {
      const uint32_t* rows = &m_Pixels[static_cast<size_t>(m_Changed.top) * kPictureWidth +
                                       m_Changed.left];
      upload(rows, kPictureWidth * 4, m_Changed);
      m_Changed = RECT{};
    }
    *dest = m_Dest;
    return m_bShown;
  }
  // Something was uploaded or shown since the last Take.
  bool Pending() const { return m_bPending; }

 private:
  std::mutex m_Mutex;
  ZeroedArray<uint32_t> m_Pixels;  // black until drawn
  RECT m_Changed;
  RECT m_Dest;
  bool m_bShown = false;
  std::atomic<bool> m_bPending{false};
};

}  // namespace plat
