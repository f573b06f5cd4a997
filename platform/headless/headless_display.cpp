// The headless display: a mode list the test sets, switches that succeed or
// are refused as the test says, and the presented picture as a plain frame of
// the client area's size.
#include <algorithm>
#include <cstring>

#include "platform/headless/headless_platform.h"
#include "platform/picture_rows.h"

namespace plat {

namespace {

// `r` cut to the picture; false when nothing is left.
bool ClipToPicture(RECT* r) {
  r->left = std::max(r->left, 0);
  r->top = std::max(r->top, 0);
  r->right = std::min(r->right, kPictureWidth);
  r->bottom = std::min(r->bottom, kPictureHeight);
  // Each edge is clamped into the picture; a rectangle with right at -5 keeps right -5 while left
  // becomes 0, so it is dropped.
  return r->left < r->right && r->top < r->bottom;
}

}  // namespace

void HeadlessPlatform::SetDisplayModes(std::vector<DisplayMode> modes) {
  std::lock_guard<std::mutex> lock(m_DisplayMutex);
  m_DisplayModes = std::move(modes);
}

void HeadlessPlatform::SetDesktopDepth(int bits, int refresh) {
  std::lock_guard<std::mutex> lock(m_DisplayMutex);
  m_nDesktopBits = bits;
  m_nDesktopRefresh = refresh;
}

void HeadlessPlatform::RefuseModeChanges(bool refuse) {
  std::lock_guard<std::mutex> lock(m_DisplayMutex);
  m_bRefuseModes = refuse;
}

std::vector<HeadlessPlatform::ModeChange> HeadlessPlatform::ModeChanges() const {
  std::lock_guard<std::mutex> lock(m_DisplayMutex);
  return m_ModeChanges;
}

std::vector<uint32_t> HeadlessPlatform::CapturedFrame(int* width, int* height) const {
  std::lock_guard<std::mutex> lock(m_DisplayMutex);
  *width = m_nFrameW;
  *height = m_nFrameH;
  // The alpha byte goes here rather than at each present.
  std::vector<uint32_t> frame = m_Frame;
  // Only the returned copy is masked; the stored frame keeps whatever top byte the picture had.
  for (uint32_t& c : frame) c &= 0xFFFFFFu;
  return frame;
}

uint64_t HeadlessPlatform::CapturedFrameDigest(int* width, int* height) const {
  std::lock_guard<std::mutex> lock(m_DisplayMutex);
  *width = m_nFrameW;
  *height = m_nFrameH;
  // FNV-1a over two pixels at a time, alpha aside: each step is a bijection
  // of the state, so a difference in one place always shows.
  constexpr uint64_t kPrime = 0x100000001B3ull, kColours = 0x00FFFFFF00FFFFFFull;
  // Width and height are mixed in first, so frames with the same pixels but different shapes hash
  // apart.
  uint64_t h = (0xCBF29CE484222325ull ^ static_cast<uint64_t>(m_nFrameW)) * kPrime;
  h = (h ^ static_cast<uint64_t>(m_nFrameH)) * kPrime;
  const size_t n = m_Frame.size();
  for (size_t i = 0; i + 1 < n; i += 2) {
    uint64_t two;
    // memcpy reads two neighbouring pixels without an aliasing cast; kColours clears the top byte
    // of both 32-bit halves, so the mask is right in either byte order.
    std::memcpy(&two, &m_Frame[i], sizeof two);
    h = (h ^ (two & kColours)) * kPrime;
  }
  // An odd count leaves one last pixel, folded in alone with its own alpha mask.
  if (n % 2 != 0) h = (h ^ (m_Frame[n - 1] & 0xFFFFFFu)) * kPrime;
  return h;
}

uint64_t HeadlessPlatform::FrameSerial() const {
  std::lock_guard<std::mutex> lock(m_DisplayMutex);
  return m_nFrameSerial;
}

int HeadlessPlatform::PresentCount() const {
  std::lock_guard<std::mutex> lock(m_DisplayMutex);
  return m_nPresents;
}

RECT HeadlessPlatform::PresentedRect() const {
  std::lock_guard<std::mutex> lock(m_DisplayMutex);
  return m_rcPresented;
}

DisplayMode HeadlessPlatform::GetDesktopMode() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  // m_Mutex, which guards the desktop size, is taken before m_DisplayMutex here and in the mode
  // changes; keeping that order keeps the two from deadlocking.
  std::lock_guard<std::mutex> display(m_DisplayMutex);
  return DisplayMode{m_nDesktopW, m_nDesktopH, m_nDesktopBits, m_nDesktopRefresh};
}

std::vector<DisplayMode> HeadlessPlatform::GetDisplayModes() {
  // The desktop mode is read before the display lock is taken, because GetDesktopMode takes that
  // lock too and a std::mutex cannot be locked twice by one thread.
  DisplayMode desktop = GetDesktopMode();
  std::lock_guard<std::mutex> lock(m_DisplayMutex);
  // With no list set, the display offers only the current desktop mode.
  if (m_DisplayModes.empty()) return {desktop};
  return m_DisplayModes;
}

bool HeadlessPlatform::ChangeDisplayMode(int width, int height) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  std::lock_guard<std::mutex> display(m_DisplayMutex);
  // A size the display does not list is refused, as a real adapter refuses it.
  bool listed = m_DisplayModes.empty()
                    ? width == m_nDesktopW && height == m_nDesktopH
                    : std::any_of(m_DisplayModes.begin(), m_DisplayModes.end(),
                                  [&](const DisplayMode& m) {
                                    // The depth must match the desktop's too, so a size listed
                                    // only at another depth is refused.
                                    return m.width == width && m.height == height &&
                                           m.bits == m_nDesktopBits;
                                  });
  // Refusal, an unlisted size or a non-positive size each fail, and every attempt is logged with
  // its outcome before returning.
  bool ok = !m_bRefuseModes && listed && width > 0 && height > 0;
  m_ModeChanges.push_back(ModeChange{width, height, ok});
  if (!ok) return false;
  // Only the first successful change saves the desktop size, so after several changes
  // RestoreDisplayMode returns to the size from before the first one.
  if (!m_bModeSaved) {
    m_bModeSaved = true;
    m_nSavedW = m_nDesktopW;
    m_nSavedH = m_nDesktopH;
  }
  m_nDesktopW = width;
  m_nDesktopH = height;
  return true;
}

bool HeadlessPlatform::RestoreDisplayMode() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  std::lock_guard<std::mutex> display(m_DisplayMutex);
  // A restore is logged as a change to 0 by 0 and reports success whether or not a size was saved.
  m_ModeChanges.push_back(ModeChange{0, 0, true});
  if (m_bModeSaved) {
    m_nDesktopW = m_nSavedW;
    m_nDesktopH = m_nSavedH;
    m_bModeSaved = false;
  }
  return true;
}

void HeadlessPlatform::UploadRect(const void* pixels, int pitch, const RECT& dest) {
  RECT r = dest;
  if (pixels == nullptr || !ClipToPicture(&r)) return;
  // The source start skips what clipping cut off, four bytes per pixel: a dest with top -2 and
  // left -3 starts two pitches and twelve bytes in.
  const auto* src = static_cast<const uint8_t*>(pixels) +
                    static_cast<ptrdiff_t>(r.top - dest.top) * pitch + (r.left - dest.left) * 4;
  std::lock_guard<std::mutex> lock(m_DisplayMutex);
  // Only an upload that alters some row marks the frame stale, so re-uploading identical pixels
  // lets the next present reuse the old frame.
  const ChangedRows changed = CopyChangedRows(m_Picture.data(), src, pitch, r);
  if (changed.top < changed.bottom) m_bFrameStale = true;
}

void HeadlessPlatform::UploadOverlay(const void* pixels, int pitch) {
  if (pixels == nullptr) return;
  const auto* src = static_cast<const uint8_t*>(pixels);
  std::lock_guard<std::mutex> lock(m_DisplayMutex);
  // The buffer must hold kPictureHeight rows of pitch bytes, each with at least kPictureWidth
  // pixels; the whole overlay is replaced and the frame is always marked stale.
  for (int y = 0; y < kPictureHeight; ++y, src += pitch)
    std::memcpy(&m_Overlay[static_cast<size_t>(y) * kPictureWidth], src, kPictureWidth * 4);
  m_bFrameStale = true;
}

void HeadlessPlatform::ShowOverlay(bool shown) {
  std::lock_guard<std::mutex> lock(m_DisplayMutex);
  // Only a real change of visibility forces a new frame.
  if (m_bOverlayShown != shown) m_bFrameStale = true;
  m_bOverlayShown = shown;
}

void HeadlessPlatform::PresentPicture(HWND hwnd, const RECT& dest) {
  // The hook runs first, even when the window's client area cannot be found.
  if (m_OnPresent) m_OnPresent();
  RECT client;
  // A failed client-rectangle lookup leaves the count and the frame as they were.
  if (!GetClientRect(hwnd, &client)) return;
  int cw = client.right;
  int ch = client.bottom;
  int dw = dest.right - dest.left;
  int dh = dest.bottom - dest.top;
  std::lock_guard<std::mutex> lock(m_DisplayMutex);
  // A present of what the last one showed, where it showed it, makes the same frame.
  const bool same = m_nPresents > 0 && !m_bFrameStale && cw == m_nFrameW && ch == m_nFrameH &&
                    dest.left == m_rcPresented.left && dest.top == m_rcPresented.top &&
                    dest.right == m_rcPresented.right && dest.bottom == m_rcPresented.bottom;
  // The count and rectangle move on every present, even one that reuses the last frame; the serial
  // moves only when the frame is rebuilt.
  ++m_nPresents;
  m_rcPresented = dest;
  if (same) return;
  m_bFrameStale = false;
  ++m_nFrameSerial;
  m_nFrameW = cw;
  m_nFrameH = ch;
  // The frame always takes the client area's size; a minimised window's empty client area gives an
  // empty frame with nothing drawn.
  m_Frame.resize(static_cast<size_t>(cw) * ch);
  if (m_Frame.empty()) return;
  // A shown overlay fills the whole client area whatever dest says, by nearest-pixel sampling:
  // with a client twice the picture's width, columns 0 and 1 both take overlay column 0.
  if (m_bOverlayShown) {
    for (int y = 0; y < ch; ++y) {
      // The products are done in 64 bits so large client sizes cannot overflow int before the
      // division.
      const int64_t sy = static_cast<int64_t>(y) * kPictureHeight / ch;
      for (int x = 0; x < cw; ++x) {
        const int64_t sx = static_cast<int64_t>(x) * kPictureWidth / cw;
        m_Frame[static_cast<size_t>(y) * cw + x] = m_Overlay[static_cast<size_t>(sy) * kPictureWidth + sx];
      }
    }
    return;
  }
  // An empty or inverted destination gives an all-black frame.
  if (dw <= 0 || dh <= 0) {
    std::fill(m_Frame.begin(), m_Frame.end(), 0u);
    return;
  }
  // Black around the picture; a picture not stretched across goes a row at
  // a time, which the sanitizers check as one range rather than pixel by pixel.
  const int x0 = std::clamp(dest.left, 0, cw), x1 = std::clamp(dest.right, x0, cw);
  // Clamping gives 0 <= x0 <= x1 <= cw and the same for y, so a dest partly outside the client
  // area is cut to the part inside.
  const int y0 = std::clamp(dest.top, 0, ch), y1 = std::clamp(dest.bottom, y0, ch);
  for (int y = 0; y < ch; ++y) {
    uint32_t* to = m_Frame.data() + static_cast<size_t>(y) * cw;
    if (y < y0 || y >= y1) {
      std::memset(to, 0, static_cast<size_t>(cw) * sizeof(uint32_t));
      continue;
    }
    // The left and right margins are blacked; when dest spans the whole width both lengths are
    // zero.
    std::memset(to, 0, static_cast<size_t>(x0) * sizeof(uint32_t));
    std::memset(to + x1, 0, static_cast<size_t>(cw - x1) * sizeof(uint32_t));
    if (x0 == x1) continue;
    // Source rows are picked by scaling: with dh twice kPictureHeight, each picture row fills two
    // frame rows.
    const int64_t sy = static_cast<int64_t>(y - dest.top) * kPictureHeight / dh;
    const uint32_t* from = &m_Picture[static_cast<size_t>(sy) * kPictureWidth];
    // An unscaled width copies the visible part of the row whole, starting x0 - dest.left pixels
    // in, so a dest with left -10 skips the picture's first ten columns.
    if (dw == kPictureWidth) {
      std::memcpy(to + x0, from + (x0 - dest.left), static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
      continue;
    }
    // Otherwise each column is sampled the same way the rows are.
    for (int x = x0; x < x1; ++x) to[x] = from[static_cast<int64_t>(x - dest.left) * kPictureWidth / dw];
  }
}

}  // namespace plat
