// Collects the changed rectangles of a frame (source and destination, each the
// union of what was added) for the stretched presentation.
#pragma once
#include <cstdint>

#include "platform/wintypes.h"

class CDrawRect {
 public:
  CDrawRect() = default;
  virtual ~CDrawRect() = default;

  virtual int Reset();
  virtual void Add(int dx, int dy, int sx, int sy, int w, int h);
  // Copies both rectangles out, then resets.
  virtual int GetAndReset(RECT* source, RECT* dest);

  bool Collected() const { return m_bCollected != 0; }

 private:
  RECT m_rcSource;
  RECT m_rcDest;
  int m_bCollected = 0;
};
