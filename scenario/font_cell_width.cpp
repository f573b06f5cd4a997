/*
 * Returns the font size as the cell width, so a font size of 24 gives a width of 24.
 */
#include "scenario/font_cell_width.h"

#include "scenario/settings.h"

int FontCellWidth() { return g_nFontSize; }
