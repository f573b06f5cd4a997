/*
 * Maps the screen numbers to the virtual screens, and copies or presents a rectangle given as
 * position and size, turning it into the inclusive RECT the copy takes.
 */
#include "scenario/scene/screen_selector.h"

#include <algorithm>
#include <cstdint>

#include "graphics/scene/scene_compose.h"
#include "graphics/screen/window_present.h"

VirtualScreen* ScreenOf(int selector) {
  switch (selector) {
    case kScreenClean:
      return g_pVsClean;
    case kScreenScene:
      return g_pVsScene;
    case kScreenBase:
      return g_pVsBase;
    case kScreenFront:
      return g_pVsFront;
    default:
      return nullptr;
  }
}

void CopyScreenArea(const VirtualScreen* source, VirtualScreen* destination, int x, int y, int w, int h) {
  if (!source || !destination || !source->m_pBits || !destination->m_pBits || w <= 0 || h <= 0) return;
  // Copying a screen onto itself would change nothing, so it is skipped.
  if (source == destination) return;
  // 64-bit: positions come from scripts; the copy clips to the picture.
  const RECT r{x, y, static_cast<int>(std::min<int64_t>(int64_t{x} + w - 1, INT32_MAX)),
               static_cast<int>(std::min<int64_t>(int64_t{y} + h - 1, INT32_MAX))};
  // The destination bits come first here, then the source.
  CopyRectToScreen(&r, destination->m_pBits, source->m_pBits);
}

void PresentArea(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  BlitToWindow(x, y, x, y, w, h, nullptr);
}
