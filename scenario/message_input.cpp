// The input handling arrives with the backlog view and the window buttons;
// until then a click changes nothing.
#include "scenario/message_input.h"

void MsgOnClick(int) {}
