/*
 * Placeholder layers: Init keeps the pointer and returns 1, the drawing passes do nothing, and
 * CFilter::Free empties the name.
 */
#include "graphics/overlays.h"

int CFall::Init(const int* effectsOff) {
  m_pEffectsOff = effectsOff;
  return 1;
}

void CFall::Free() {}

void CFall::UpdateDraw(CBuffer*, int) {}

void CFilter::Free() { m_szName[0] = '\0'; }

void CFilter::UpdateDraw(CBuffer*, int) {}
