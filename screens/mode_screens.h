// The nine modal screens the core holds. The logo, the yes/no question, the
// galleries, the music room, the ending list and the movie screen have their
// own files; the others are not built yet: each Execute answers that its
// screen did not run, and the preparations the engine start-up calls do
// nothing.
#pragma once
#include <cstdint>

#include "screens/bgm_mode.h"
#include "screens/cg_mode.h"
#include "screens/ending_mode.h"
#include "screens/h_mode.h"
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
