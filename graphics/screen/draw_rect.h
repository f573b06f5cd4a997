// Collects the changed rectangles of a frame (source and destination, each the
// union of what was added) for the stretched presentation, and its scoped form
// that puts what it collected on the window when it goes out of scope.
#pragma once
#include <cstdint>

#include "graphics/gdi_types.h"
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

 protected:
  RECT m_rcSource;
  RECT m_rcDest;
  int m_bCollected = 0;
};

// Declared around a frame's drawing: what was added reaches the window at the
// end of the scope, through BlitToWindow.
class CUBitBlt : public CDrawRect {
 public:
  CUBitBlt() = default;
  ~CUBitBlt() override;
  CUBitBlt(const CUBitBlt&) = delete;
  CUBitBlt& operator=(const CUBitBlt&) = delete;
};
