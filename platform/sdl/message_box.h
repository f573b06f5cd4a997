// Blocking message boxes through SDL. Where nobody can answer (no display, the
// offscreen or dummy driver, a box SDL cannot show) or QEL_AUTO_ANSWER says how
// to answer, the box is written to stderr and answered at once with
// UnattendedAnswer, so that an automated run never hangs; QEL_AUTO_ANSWER=none
// stands for a player who does not answer: the box stays open until the
// program is ended.
//
// SDL shows a box in a process of its own, forked off: that process dies with
// this one, so no box outlives the program.
#pragma once
#include <cstdint>
#include <string_view>

struct SDL_Window;

namespace plat {

// Shift-JIS text and caption; MB_ flags as Windows takes them; IDOK, IDCANCEL...
// `canShow` is false where no display can show a box.
int ShowMessageBox(SDL_Window* owner, bool canShow, std::string_view textSjis,
                   std::string_view captionSjis, uint32_t type);

// Any thread, and once: the program is ending. The box open now closes with
// its last button's answer (Cancel, No or OK), and every later one takes that
// answer without being shown.
void EndBoxes();

}  // namespace plat
