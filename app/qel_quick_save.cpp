// The quick save and the quick load: the quick slot, with no screen.
#include "app/qel_base.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/saved/save_slots.h"

// Does nothing unless saving is on and the front screen exists; the save screen gets the blend
// table first, then the front picture's device, pixels, width, height and bit depth.
void CQelBase::QuickSave() {
  if (m_bSaveEnabled != 1 || !g_pVsFront) return;
  const ScreenDesc front{g_pVsFront->m_hDC, g_pVsFront->m_pBits, g_pVsFront->m_Header.biWidth,
                         g_pVsFront->m_Header.biHeight, g_pVsFront->m_Header.biBitCount};
  m_SaveMode.m_pBlendTable = &m_AlphaTables;
  m_SaveMode.QuickSave(m_hWnd, front);
}

int CQelBase::QuickLoad() {
  if (m_bLoadEnabled != 1) return 0;
  m_SaveMode.m_pBlendTable = &m_AlphaTables;
  const int loaded = LoadGame(kQuickSlot, 1);
  // Only a load that returns 1 marks the save screen's result as the quick slot's; any other
  // result leaves it as it was.
  if (loaded == 1) m_SaveMode.m_nResult = kQuickSlotResult;
  return loaded;
}
