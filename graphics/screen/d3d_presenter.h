// The presenter of screen mode 1: the picture stretched to the desktop. The
// platform holds the texture; this object decides where the picture goes and
// which part of a frame changed.
#pragma once
#include <cstdint>

#include "platform/wintypes.h"

// Where the stretched picture lies on a screen of the given size. On screens
// wider than 1024:600 it is fitted whole (full height, centred, bars at the
// sides); otherwise it takes the full width, centred vertically.
struct PictureArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
PictureArea StretchDestination(int screenWidth, int screenHeight);

// The smallest power of two 2^k with k >= 1 that is not below n.
int NextPow2(int n);

class CD3DPresenter {
 public:
  CD3DPresenter() = default;
  ~CD3DPresenter() { Release(); }
  CD3DPresenter(const CD3DPresenter&) = delete;
  CD3DPresenter& operator=(const CD3DPresenter&) = delete;

  // 1, or 0 when there is nothing to present on.
  int Init(HWND hwnd, int screenWidth, int screenHeight);
  // 0 ok, negative on failure.
  int CreateDevice(HWND hwnd);
  // Uploads the rectangle (w x h from (sx, sy) of the frame to (dx, dy) of the
  // picture) and presents the whole picture. A frame is 1024 x 600 unless its
  // size is given; rows are 4 bytes a pixel. 0 without doing anything when w or
  // h is 0 or the presenter is not initialised.
  int Render(const uint8_t* frame, int dx, int dy, int w, int h, int sx, int sy,
             int frameWidth = 1024, int frameHeight = 600);
  void UploadFrame(const uint8_t* frame, int dx, int dy, int w, int h, int sx, int sy,
                   int frameWidth = 1024, int frameHeight = 600);
  int Present();
  void Release();

  bool Initialised() const { return m_bInit != 0; }
  PictureArea Area() const { return PictureArea{m_nX, m_nY, m_nWidth, m_nHeight}; }
  int TextureWidth() const { return m_nTexWidth; }
  int TextureHeight() const { return m_nTexHeight; }

 private:
  HWND m_hWnd = nullptr;
  int m_nTexWidth = 0;
  int m_nTexHeight = 0;
  int m_nX = 0;
  int m_nY = 0;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_bInit = 0;
  int m_bKeepAspect = 1;
};
