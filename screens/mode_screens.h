// The nine modal screens the core holds. The logo, the yes/no question, the
// ending list and the movie screen have their own files; the others are not
// built yet: each Execute answers that its screen did not run, and the
// preparations the engine start-up calls do nothing.
#pragma once
#include <cstdint>

#include "screens/ending_mode.h"
#include "screens/logo_mode.h"
#include "screens/movie_mode.h"
#include "screens/msg_mode.h"
#include "screens/prog_mode.h"

class CSaveMode : public IProgMode {
 public:
  // The two hidden comment boxes on the main window.
  void CreateEdits(HWND window);
  // mode 0 save, 1 load.
  int Execute(const ModeContext& ctx, int mode);
  // The front screen's picture as the thumbnail of the quick slot, saved
  // there with no screen and no comment: SaveGame's result.
  int QuickSave(HWND window, const ScreenDesc& front);
};

class CConfigMode : public IProgMode {
 public:
  int Execute(const ModeContext& ctx);
};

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
