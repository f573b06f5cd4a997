/*
 * Owns the global table of sprite records. MakeSpriteTable allocates the pointer array and one
 * zeroed record per slot. FreeSpriteTable releases the records and then the array, and SpriteAt
 * gives bounds-checked access. g_ppSprite and g_nSpriteCount are kept in step, so a failed build
 * leaves an empty table.
 */
#include "scenario/scene/sprite_table.h"

#include <cstdlib>

namespace {

CSprite* NewSprite() {
  auto* s = static_cast<CSprite*>(std::calloc(1, sizeof(CSprite)));
  if (!s) return nullptr;
  s->m_pPalette = static_cast<RGBQUAD*>(std::calloc(1, kSpritePaletteBytes));
  // One-byte placeholders keep the pointers non-null until a picture load replaces them.
  s->m_pPixels = static_cast<uint8_t*>(std::calloc(1, 1));
  s->m_pAlpha = static_cast<uint8_t*>(std::calloc(1, 1));
  s->m_nPixelBytes = 1;
  if (s->m_pPalette && s->m_pPixels && s->m_pAlpha) return s;
  // On a partial allocation, the record's blocks are released before the record itself.
  FreeSpritePictures(s);
  std::free(s);
  return nullptr;
}

}  // namespace

int MakeSpriteTable(int count) {
  FreeSpriteTable();
  // A count of zero or less succeeds with an empty table.
  if (count <= 0) return 1;
  auto** table = static_cast<CSprite**>(std::calloc(static_cast<size_t>(count), sizeof(CSprite*)));
  if (!table) return 0;
  g_ppSprite = table;
  for (int i = 0; i < count; ++i) {
    table[i] = NewSprite();
    if (!table[i]) {
      // Only slots 0..i-1 hold records, so the count is set to i so that FreeSpriteTable frees
      // exactly those.
      g_nSpriteCount = i;
      FreeSpriteTable();
      return 0;
    }
  }
  g_nSpriteCount = count;
  return 1;
}

void FreeSpriteTable() {
  for (int i = 0; g_ppSprite && i < g_nSpriteCount; ++i) {
    if (CSprite* s = g_ppSprite[i]) {
      FreeSpritePictures(s);
      std::free(s);
    }
  }
  std::free(g_ppSprite);
  g_ppSprite = nullptr;
  g_nSpriteCount = 0;
}

CSprite* SpriteAt(int index) {
  if (!g_ppSprite || index < 0 || index >= g_nSpriteCount) return nullptr;
  return g_ppSprite[index];
}
