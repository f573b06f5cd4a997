/*
 * Makes and frees the run's rule mask: a one-slot list in g_ppRuleMask holding a calloc'd 8-bit
 * sprite the size of the virtual screen, with zeroed pixels and palette. A failure at any step
 * frees whatever was made and reports 0.
 */
#include "scenario/scene/engine_records.h"

#include <cstdlib>

#include "graphics/scene/sprite.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/scene/sprite_table.h"

namespace {

// A 1024 x 600 8-bit record: a mask load reuses the plane.
CSprite* NewRuleMask() {
  auto* mask = static_cast<CSprite*>(std::calloc(1, sizeof(CSprite)));
  if (!mask) return nullptr;
  mask->m_nPixelBytes = size_t{kVsWidth} * kVsHeight;
  mask->m_pPixels = static_cast<uint8_t*>(std::calloc(1, mask->m_nPixelBytes));
  mask->m_pPalette = static_cast<RGBQUAD*>(std::calloc(1, kSpritePaletteBytes));
  mask->m_nWidth = kVsWidth;
  mask->m_nHeight = kVsHeight;
  mask->m_nFormat = 8;
  if (mask->m_pPixels && mask->m_pPalette) return mask;
  FreeSpritePictures(mask);
  std::free(mask);
  return nullptr;
}

}  // namespace

int CreateEngineRecords() {
  // A second call keeps the records already made and reports success.
  if (g_ppRuleMask) return 1;
  g_ppRuleMask = static_cast<CSprite**>(std::calloc(1, sizeof(CSprite*)));
  if (g_ppRuleMask) g_ppRuleMask[0] = NewRuleMask();
  if (g_ppRuleMask && g_ppRuleMask[0]) return 1;
  FreeEngineRecords();
  return 0;
}

void FreeEngineRecords() {
  if (!g_ppRuleMask) return;
  // A null slot, as left when the mask could not be made, is skipped.
  if (CSprite* mask = g_ppRuleMask[0]) {
    FreeSpritePictures(mask);
    std::free(mask);
  }
  std::free(g_ppRuleMask);
  g_ppRuleMask = nullptr;
}
