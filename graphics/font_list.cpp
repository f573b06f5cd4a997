/*
 * Both calls do nothing yet, so the offered font list always stays empty.
 */
#include "graphics/font_list.h"

void BuildFontList() {}
void FreeFontList() {}
