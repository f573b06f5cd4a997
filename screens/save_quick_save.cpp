/*
 * The quick save: the front picture is wrapped in a 32-bit buffer header, scaled into a new 512 x
 * 300 capture and saved with the game to the quick slot. If the capture cannot be made, a message
 * is shown and nothing is saved.
 */
#include <cstdlib>

#include "frame/sjis_text.h"
#include "graphics/picture/buffer.h"
#include "graphics/picture/scale_kernels.h"
#include "platform/platform.h"
#include "scenario/saved/save_slots.h"
#include "screens/mode_screens.h"

namespace {

constexpr int kCaptureWidth = 512;
constexpr int kCaptureHeight = 300;

}  // namespace

int CSaveMode::QuickSave(HWND window, const ScreenDesc& front) {
  m_hMainWnd = window;
  CBuffer shown;
  // A negative height is used by its size, so either sign gives the same row count.
  SetupBufferHeader(&shown, front.nWidth, std::abs(front.nHeight), 32, front.pBits);
  CBuffer capture;
  if (capture.Create(CBuffer::kModeHeap, kCaptureWidth, kCaptureHeight) != CBuffer::kCreateOk) {
    plat::Get().MessageBox(window, SjisText(u8"Capture Surface の作成に失敗しました。"), SjisText(u8"メッセージ"),
                           MB_OK);
    return 0;
  }
  g_szSaveComment[0] = '\0';
  // An exact half (the game's picture) by 2 x 2 averages, an exact quarter by
  // 4 x 4, any other size by nearest neighbour.
  ScaleBlitSelect(&capture, 0, 0, kCaptureWidth, kCaptureHeight, &shown, 0, 0, shown.Width(), shown.Height(), 1);
  const int saved = SaveGame(kQuickSlot, capture.m_pBits, kCaptureWidth, kCaptureHeight);
  capture.Destroy();
  // Only a save that succeeds sets the result; a failed save returns its zero and leaves m_nResult
  // as it was.
  if (saved) m_nResult = kQuickSlotResult;
  return saved;
}
