// A wait button's caption: a shadow copy, then the text, in the colours the
// script's `fnt` set.
#pragma once
#include <cstdint>

struct CButton;

// At the button's corner plus its caption offset on a 1024 x 600 picture:
// first in the shadow colour moved by the shadow offset (drawn also when the
// offset is 0), then in the text colour. Whole glyphs only.
void DrawButtonCaption(const CButton* button, uint8_t* pixels);
