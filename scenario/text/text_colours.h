// The colours of message text and button captions, set by the script's `fnt`.
#pragma once

#include "graphics/gdi_types.h"

extern COLORREF g_crText;
// The shadow's colour in the low 24 bits, its offset in pixels in the top
// byte; an offset of 0 draws no shadow.
extern COLORREF g_crShadow;
