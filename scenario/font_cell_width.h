// The text advance a new settings file starts with.
#pragma once

// The cell width of the anti-aliased message font at g_nFontSize. Until the
// message windows own that font, the font size stands in for it.
int FontCellWidth();
