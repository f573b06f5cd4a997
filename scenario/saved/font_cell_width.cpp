#include "scenario/saved/font_cell_width.h"

#include "graphics/text/anti_font.h"
#include "scenario/saved/settings.h"

// A settings file made at start-up comes before any font is set: the font
// size stands in then, as it does when a file is read.
int FontCellWidth() {
  const int width = g_AntiFont.CellWidth();
  return width > 0 ? width : g_nFontSize;
}
