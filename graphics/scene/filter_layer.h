// The filter layer over the scene: one picture of at least 1024 x 600 from
// the "grp" folder or archive, scrolled with wrap-around at a constant speed
// and faded in and out as a whole.
#pragma once
#include <cstddef>

#include "graphics/image/bitmap_loaders.h"

class CBuffer;

constexpr size_t kFilterNameSize = 261;

class CFilter {
 public:
  enum : int { kOff = 0, kShown = 1, kFadingOut = 2 };

  void SetEffectsOff(const int* effectsOff) { m_pEffectsOff = effectsOff; }
  // NAME.abm shown unshifted (the offsets at its width and height), fading
  // in from opacity 1; 1, or 0 with nothing else changed when the name does not fit the name field or the
  // picture cannot be loaded.
  int Load(const char* name);
  // The current picture goes, then NAME.abm is loaded in its place (also
  // after a saved game is loaded, with the stored name); 1 when it loaded.
  int Reload(const char* name);
  // One drawing pass; `advance` 1 fades on this pass. The scroll moves on
  // every pass that draws.
  void UpdateDraw(CBuffer* picture, int advance);
  void Free();
  // Off at once, with the state a fresh layer has (the picture stays loaded).
  void SwitchOff();

  int m_nState = kOff;
  int m_nOpacity = 0;  // 0 to 255
  OwnedBuffer m_pcPixFr;
  int m_nOffsetX = 0, m_nOffsetY = 0;  // the picture pixel shown at the top-left
  int m_nSpeedX = 0, m_nSpeedY = 0;    // pixels a pass
  const int* m_pEffectsOff = nullptr;
  char m_szName[kFilterNameSize] = {};

 private:
  void Fade();
  void DrawWrapped(CBuffer* picture) const;
  void Scroll();
};
