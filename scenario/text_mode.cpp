/*
 * Defines the text mode value declared in text_mode.h, zero at start.
 */
#include "scenario/text_mode.h"

int g_nTextMode = 0;
