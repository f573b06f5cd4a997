/*
 * Draws an inline text icon into a 32-bit picture the way a glyph is drawn for reduction. The
 * program's 8-bit FONT00 or FONT01 bitmap is scaled into a grey mask, blended half-grey 2 pixels
 * left and 2 pixels up, then blended again at full strength in place.
 */
#include "graphics/text/anti_font_icon.h"

#include <cstring>

#include "frame/program_resources.h"
#include "graphics/picture/blit.h"
#include "graphics/picture/scale_kernels.h"

bool DrawIconGlyph(uint8_t which, int size, CBuffer* pPicture) {
  const ProgramResource res = FindProgramResource("BITMAP", which == '1' ? "FONT01" : "FONT00");
  CBuffer icon;
  if (!pPicture || !res.data || !icon.AttachPackedDIB(res.data, res.size) || icon.m_nBytesPerPixel != 1 ||
      icon.IsEmpty())
    return false;
  // The view keeps the stored row order; a bottom-up bitmap's top row is its last.
  int32_t storedHeight;
  // Bytes 8 to 11 of a packed DIB hold the header's height. A positive height means the rows are
  // stored bottom-up, so the walk starts at the last stored row with a negative step.
  std::memcpy(&storedHeight, res.data + 8, sizeof storedHeight);
  const bool bottomUp = storedHeight > 0;
  const uint8_t* top = bottomUp ? icon.Pixel(0, icon.Height() - 1) : icon.m_pBits;
  const int rowBytes = bottomUp ? -static_cast<int>(icon.m_nStride) : static_cast<int>(icon.m_nStride);

  CBuffer grey;
  if (grey.Create(CBuffer::kModeHeap, pPicture->Width(), pPicture->Height()) != CBuffer::kCreateOk) return false;
  const int w = pPicture->Width(), h = pPicture->Height();
  ScaleMaskToGray(top, icon.Width(), icon.Height(), rowBytes, &grey, 0, 0, size, size, 0.5f);
  AlphaBlit(pPicture, -2, 0, w, h, &grey, 0, 0);
  AlphaBlit(pPicture, 0, -2, w, h, &grey, 0, 0);
  // The same grey buffer is reused, and the full-strength scaling overwrites the half-strength
  // mask.
  ScaleMaskToGray(top, icon.Width(), icon.Height(), rowBytes, &grey, 0, 0, size, size, 1.0f);
  AlphaBlit(pPicture, 0, 0, w, h, &grey, 0, 0);
  grey.Destroy();
  return true;
}
