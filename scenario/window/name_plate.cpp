/*
 * Finds the name-plate picture in the core state, gives its size and draws it. Without a picture
 * the size falls back to 256 x 44. NameAreaSize prefers a loaded name cell's size. DrawNamePlate
 * restores the plate's area from a source screen, then alpha-blends the plate at a fixed offset
 * from the current window.
 */
#include "scenario/window/name_plate.h"

#include "graphics/image/bitmap_loaders.h"
#include "graphics/picture/blit.h"
#include "graphics/scene/sprite_views.h"
#include "scenario/core_state.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_window.h"
#include "scenario/scene/screen_selector.h"

namespace {

constexpr int kDefaultPlateW = 256;
constexpr int kDefaultPlateH = 44;

const CBuffer* Loaded(const NameWindowRecord* record) {
  // A record with no picture, or an empty one, counts as not loaded.
  if (!record || !record->pPicture || record->pPicture->IsEmpty()) return nullptr;
  return record->pPicture.get();
}

}  // namespace

const CBuffer* NamePlatePicture() {
  const CCoreState* core = CoreState();
  return core ? Loaded(core->m_pNameWnd) : nullptr;
}

void NamePlateSize(int* w, int* h) {
  const CBuffer* plate = NamePlatePicture();
  *w = plate ? plate->Width() : kDefaultPlateW;
  *h = plate ? plate->Height() : kDefaultPlateH;
}

void NameAreaSize(int* w, int* h) {
  const CCoreState* core = CoreState();
  const CellRecord* cell = core ? core->m_pNameCell : nullptr;
  // The cell must be marked loaded (1) and hold a non-empty picture; otherwise the plate's size is
  // used.
  if (cell && cell->bLoaded == 1) {
    if (const CBuffer* picture = Loaded(cell)) {
      *w = picture->Width();
      *h = picture->Height();
      return;
    }
  }
  NamePlateSize(w, h);
}

// Without a plate picture there is nothing to put back: restoring its area
// alone would only cut into the frame drawn under it.
void DrawNamePlate(int destination, int source) {
  const CMsgWindow* window = CurrentMsgWindow();
  const CBuffer* plate = NamePlatePicture();
  VirtualScreen* dst = ScreenOf(destination);
  if (!window || !plate || !dst || !dst->m_pBits) return;
  // A window at (100, 400) puts the plate at (145, 409).
  const int x = window->m_nX + kNamePlateDx, y = window->m_nY + kNamePlateDy;
  // The area is restored first so that the blend does not land on a plate already drawn there.
  CopyScreenArea(ScreenOf(source), dst, x, y, plate->Width(), plate->Height());
  CBuffer view;
  // A view over the destination screen's bits, for AlphaBlit to draw into.
  MakeScreenView(dst->m_pBits, &view);
  AlphaBlit(&view, x, y, plate->Width(), plate->Height(), plate, 0, 0);
}
