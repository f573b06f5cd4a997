// Stand-in until the untimed text layout arrives.
#include "scenario/message_draw.h"

void DrawTextRun(CMsgWindow*, const char*) {}
