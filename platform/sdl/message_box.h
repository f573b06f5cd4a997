// Blocking message boxes through SDL. Where nobody can answer (no display, the
// offscreen or dummy driver, a box SDL cannot show) or QEL_AUTO_ANSWER says how
// to answer, the box is written to stderr and answered at once with
// UnattendedAnswer, so that an automated run never hangs.
#pragma once
#include <cstdint>
#include <string_view>

struct SDL_Window;

namespace plat {

// Shift-JIS text and caption; MB_ flags as Windows takes them; IDOK, IDCANCEL...
// `canShow` is false where no display can show a box.
int ShowMessageBox(SDL_Window* owner, bool canShow, std::string_view textSjis,
                   std::string_view captionSjis, uint32_t type);

}  // namespace plat
