#include "graphics/direct_draw.h"

CDirectDraw::~CDirectDraw() { ReleaseAll(); }

int CDirectDraw::Create(HWND hwnd) {
  m_hWnd = hwnd;
  m_bExclusive = 0;
  return 1;
}

// No surface or display change is held yet.
void CDirectDraw::ReleaseAll() {}
