// The nine modal screens the core holds. The logo, the yes/no question, the
// save and load screen, the settings, the ending list and the movie screen
// have their own files; the galleries and the music room are not built yet:
// each Execute answers that its screen did not run.
#pragma once
#include <cstdint>

#include "screens/config_mode.h"
#include "screens/ending_mode.h"
#include "screens/logo_mode.h"
#include "screens/movie_mode.h"
#include "screens/msg_mode.h"
#include "screens/prog_mode.h"
#include "screens/save_mode.h"

class CCGMode : public IProgMode {
 public:
  int Execute(const ModeContext& ctx);
  uint32_t m_dwScrollFrameMs = 0;  // the runner sets the scroll's frame interval
};

class CHMode : public IProgMode {
 public:
  int Execute(const ModeContext& ctx);
  // -1: the next visit starts on the first album's first page (the return
  // to the title sets it).
  int32_t m_nCurrentPage = -1;
};

class CBGMMode : public IProgMode {
 public:
  int Execute(const ModeContext& ctx);
};
