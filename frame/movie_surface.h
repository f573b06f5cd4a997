// The surface a movie player decodes into and the road of its frames to the
// window. The display wrapper (graphics) holds it and the players (sound)
// fill it; the owner of both hands the one to the other.
#pragma once
#include <cstdint>

#include "frame/critical_section.h"

// 32-bit XRGB pixels, rows of `nPitch` bytes.
struct MovieSurface {
  uint8_t* pBits = nullptr;
  int nPitch = 0;
  int nWidth = 0;
  int nHeight = 0;
};

class IMovieSurface {
 public:
  virtual ~IMovieSurface() = default;
  // 1 made, cleared to black; 0 failed, with its message.
  virtual int CreateMovieSurface(int width, int height) = 0;
  // Held while the surface is written or read.
  virtual ICriticalSection* Lock() = 0;
  virtual const MovieSurface& Surface() const = 0;
  // Hands the surface's (0, 0, width, height) to the picture at (x, y), from
  // any thread; the main thread presents it.
  virtual void BltToWindow(int width, int height, int x, int y) = 0;
};
