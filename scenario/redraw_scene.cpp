// Stand-in until the scene redraw of the message input arrives.
#include "scenario/message_draw.h"

void RedrawScene(int) {}
