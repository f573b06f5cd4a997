// Which button answers a message box: the one Enter takes when someone is
// there, and the one a box gives by itself when nobody can answer it (no
// display, or asked for off the main thread).
#pragma once
#include <cstdint>

#include "platform/wintypes.h"

namespace plat {

// The answers of a box's buttons in the order Windows shows them: OK alone,
// OK and Cancel, or Yes and No (the kinds the engine asks for).
struct BoxButtons {
  int count = 1;
  int answers[2] = {IDOK, 0};
};
BoxButtons ButtonsOf(uint32_t type);

// Index of the button Enter takes: the MB_DEFBUTTONn the box has, else the first.
int DefaultButton(uint32_t type);

// The answer of a box nobody answers: its stated default button (MB_DEFBUTTON2
// or later), else for OK/Cancel and Yes/No the one that changes nothing, so
// that a confirmation never accepts itself.
int DefaultAnswer(uint32_t type);

// DefaultAnswer, unless QEL_AUTO_ANSWER says how automated runs answer:
// "cancel" takes Cancel or No, any other value OK or Yes.
int UnattendedAnswer(uint32_t type);

}  // namespace plat
