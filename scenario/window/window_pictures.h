// The pictures of the window records (frames, prompt icons, buttons), loaded
// by `wnd` and `wbl` from the "GRP" folder or GRP.AOS. A picture that does
// not load has been reported and leaves its record as it was.
#pragma once

#include "graphics/scene/sprite.h"

struct CMsgWindow;

// The frame image at (x, y) from the window; the window grows to hold it.
bool LoadWindowFrame(CMsgWindow* window, const char* name, int x, int y);
// A still picture in square cels stacked downward (a prompt icon), current
// cel 0; a picture wider than tall is one cel.
bool LoadIconPicture(CSprite* icon, const char* name);
// A button's still picture of three cels (normal, hover, pressed) at (x, y),
// state normal, not pressed.
bool LoadButtonPicture(CButton* button, const char* name, int x, int y);
// A window button's tooltip, a system sprite of one cel at (x, y) from the
// window; null when its picture does not load. Freed with the button.
CSprite* NewTooltip(const char* name, int x, int y);
