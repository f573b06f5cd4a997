// The text advance a new settings file starts with.
#pragma once

// The anti-aliased font's cell width; the font size before any font is set.
int FontCellWidth();
