// The overlay layers over the scene: falling particles (weather) and the
// filter picture. Not built yet: the layers stay off and hold nothing.
#pragma once
#include <cstddef>

class CBuffer;

constexpr size_t kFilterNameSize = 261;

class CFall {
 public:
  // Keeps the effects-off setting; 1.
  int Init(const int* effectsOff);
  // The particle list and the images.
  void Free();
  // One drawing pass over a picture; `advance` moves the particles.
  void UpdateDraw(CBuffer* picture, int advance);

  int m_nState = 0;  // 0 off, 1 running, 2 fading out
  const int* m_pEffectsOff = nullptr;
};

class CFilter {
 public:
  void SetEffectsOff(const int* effectsOff) { m_pEffectsOff = effectsOff; }
  // The filter picture.
  void Free();
  // One drawing pass over a picture; `advance` scrolls and fades.
  void UpdateDraw(CBuffer* picture, int advance);

  int m_nState = 0;  // 0 off, 1 shown, 2 fading out
  const int* m_pEffectsOff = nullptr;
  char m_szName[kFilterNameSize] = {};
};
