/*
 * Both calls do nothing: creation always reports success and nothing is freed.
 */
#include "scenario/engine_records.h"

int CreateEngineRecords() { return 1; }
void FreeEngineRecords() {}
