/*
 * Places the 1024 x 600 picture on the screen and feeds it frame rectangles through the platform
 * layer. Init fits the picture to the screen with StretchDestination, uploads a black picture and
 * marks the presenter ready. Render then clips one rectangle with UploadFrame and presents the
 * whole picture. Until Init succeeds, and after Release, Render does nothing.
 */
#include "graphics/screen/d3d_presenter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/screen/screen_coords.h"
#include "platform/platform.h"

namespace {

constexpr int kFailed = -1;

}  // namespace

// Compares the two aspect ratios by cross-multiplying. On 1920 x 1080, 1,152,000 > 1,105,920, so
// the height is 1080, the width 1843 (1843.2 truncated), x 38 and y 0. On 1280 x 1024 the width is
// 1280, the height 750 and y 137.
PictureArea StretchDestination(int screenWidth, int screenHeight) {
  PictureArea a;
  // 64-bit: the comparison multiplies two screen sizes.
  if (static_cast<int64_t>(screenWidth) * 600 > static_cast<int64_t>(screenHeight) * 1024) {
    a.height = screenHeight;
    a.width = static_cast<int>(static_cast<int64_t>(screenHeight) * 1024 / 600);
  } else {
    a.width = screenWidth;
    a.height = static_cast<int>(static_cast<int64_t>(screenWidth) * 600 / 1024);
  }
  a.x = (screenWidth - a.width) / 2;
  a.y = (screenHeight - a.height) / 2;
  return a;
}

int NextPow2(int n) {
  // Starting at 2 gives 2 for any n up to 2; the loop stops at 2^30, so a larger n gets 2^30
  // instead of overflowing.
  int p = 2;
  while (p < n && p < (1 << 30)) p <<= 1;
  return p;
}

int CD3DPresenter::Init(HWND hwnd, int screenWidth, int screenHeight) {
  PictureArea a = StretchDestination(screenWidth, screenHeight);
  m_nWidth = a.width;
  m_nHeight = a.height;
  if (CreateDevice(hwnd) < 0) return 0;
  // Both sizes round up to 1024, so the square texture is 1024 on a side.
  m_nTexWidth = m_nTexHeight = std::max(NextPow2(1024), NextPow2(600));
  m_nX = a.x;
  m_nY = a.y;
  // The picture starts black.
  std::vector<uint8_t> black(1024 * 600 * 4, 0);
  plat::Get().UploadRect(black.data(), 1024 * 4, RECT{0, 0, 1024, 600});
  m_bInit = 1;
  return 1;
}

int CD3DPresenter::CreateDevice(HWND hwnd) {
  if (hwnd == nullptr) return kFailed;
  m_hWnd = hwnd;
  return 0;
}

int CD3DPresenter::Render(const uint8_t* frame, int dx, int dy, int w, int h, int sx, int sy,
                          int frameWidth, int frameHeight) {
  if (w == 0 || h == 0 || !m_bInit) return 0;
  UploadFrame(frame, dx, dy, w, h, sx, sy, frameWidth, frameHeight);
  Present();
  return 0;
}

void CD3DPresenter::UploadFrame(const uint8_t* frame, int dx, int dy, int w, int h, int sx,
                                int sy, int frameWidth, int frameHeight) {
  if (frame == nullptr) return;
  // Clamping first turns negative offsets and sizes into 0; the next lines then cut the rectangle
  // to both bounds, e.g. sx 1000 with w 100 in a 1024-wide frame leaves w 24.
  dx = std::clamp(dx, 0, 1024);
  w = std::clamp(w, 0, 1024);
  sx = std::clamp(sx, 0, 1024);
  dy = std::clamp(dy, 0, 600);
  h = std::clamp(h, 0, 600);
  sy = std::clamp(sy, 0, 600);
  // Nothing is read outside the frame, nor written outside the picture.
  w = std::min({w, frameWidth - sx, 1024 - dx});
  h = std::min({h, frameHeight - sy, 600 - dy});
  if (w <= 0 || h <= 0) return;
  int pitch = frameWidth * 4;
  plat::Get().UploadRect(frame + static_cast<ptrdiff_t>(sy) * pitch + sx * 4, pitch,
                         RECT{dx, dy, dx + w, dy + h});
}

int CD3DPresenter::Present() {
  const PictureArea a = SeenPictureArea(Area());
  plat::Get().PresentPicture(m_hWnd, RECT{a.x, a.y, a.x + a.width, a.y + a.height});
  return 1;
}

void CD3DPresenter::Release() {
  m_bInit = 0;
  m_hWnd = nullptr;
}
