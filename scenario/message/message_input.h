// The player's input to the message system: clicks, the pressed look, cancel,
// the keys, the wheel and the hover, each acting by what the script waits for
// (prompts, choices, wait buttons, the backlog view). Main thread only.
#pragma once
#include <cstdint>

// A click after decide is released: advances a prompt or picks a choice.
// `byPlayer` is 1 for the player, 0 from auto mode and the wheel.
void MsgOnClick(int byPlayer);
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
