// The display wrapper: the display-mode list and the movie surface.
#pragma once
#include "frame/critical_section.h"
#include "platform/wintypes.h"

class CDirectDraw {
 public:
  CDirectDraw() = default;
  virtual ~CDirectDraw();
  CDirectDraw(const CDirectDraw&) = delete;
  CDirectDraw& operator=(const CDirectDraw&) = delete;

  // 1 ok, 0 failed.
  virtual int Create(HWND hwnd);
  virtual void ReleaseAll();

  HWND m_hWnd = nullptr;
  int m_b32BitSurface = 0;  // surfaces are made as 32-bit XRGB
  int m_bExclusive = 1;     // cleared by Create: the cooperative level is always normal

 private:
  CCriticalSection m_Lock;
};
