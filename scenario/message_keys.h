// The input the main dispatch hands to the message system besides the click
// (scenario/message_input.h): the pressed look, cancel, the keys, the wheel
// and the hover. They arrive with the window buttons and the backlog view;
// until then they change nothing.
#pragma once
#include <cstdint>

// Decide went down (text modes 1 and 2).
void MsgOnPress();
// Cancel was released.
void MsgOnCancel();
// A key was released: up, down, Ctrl (skip while held), PgUp, PgDn, Home, End, cancel.
void MsgOnKey(uint32_t code);
// The wheel movement as WM_MOUSEWHEEL's wParam has it (high word, + up).
void MsgOnWheel(uint32_t wheel);
// Every pass: hover feedback.
void MsgOnMouseMove();
