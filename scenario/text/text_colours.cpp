/*
 * Defines the text colours; the shadow starts with no offset.
 */
#include "scenario/text/text_colours.h"

COLORREF g_crText = 0;
COLORREF g_crShadow = 0;
