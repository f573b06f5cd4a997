// The screens the window drawing names by number, and rectangles between them.
#pragma once

#include "graphics/screen/virtual_screen.h"
#include "platform/wintypes.h"

enum : int {
  kScreenClean = 0,
  kScreenScene = 1,
  kScreenBase = 2,
  kScreenFront = 3,
};

// Null for any other number, and for a screen that was not made.
VirtualScreen* ScreenOf(int selector);

// A rectangle (x, y, w, h) of the picture copied to the same place of another
// screen; cut to the picture, nothing when either screen is missing.
void CopyScreenArea(const VirtualScreen* source, VirtualScreen* destination, int x, int y, int w, int h);
// The same rectangle put on the window.
void PresentArea(int x, int y, int w, int h);
