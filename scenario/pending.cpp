/*
 * Starts with no wait, skip state 1 (normal) and no auto deadline.
 */
#include "scenario/pending.h"

uint32_t g_nPending = 0;
uint32_t g_nPendingSaved = 0;
int g_nSkipState = 1;
int g_nAutoChars = 0;
uint32_t g_dwAutoDeadline = 0;
