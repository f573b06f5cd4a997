/*
 * The script's text mode; it is 0 until the `mode` command sets it.
 */
#include "scenario/message/text_mode.h"

int g_nTextMode = 0;
