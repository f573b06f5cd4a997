// The nine modal screens the core holds. None is built yet: each Execute
// answers that its screen did not run, and the preparations the engine
// start-up calls do nothing.
#pragma once
#include "screens/prog_mode.h"

// What every runner hands to a screen besides its own arguments.
struct ModeContext {
  CWinHookList* pHooks = nullptr;
  HWND hWnd = nullptr;
  CKeyManager* pKeys = nullptr;
  const ScreenDesc* pPictures = nullptr;  // the front screen first
  int nPictures = 0;
};

class CBlandLogo : public IProgMode {
 public:
  int Execute(const ModeContext& ctx);
};

class CMovieMode : public IProgMode {
 public:
  // The movie player's thread, prepared at start-up and left suspended.
  void InitPlayer();
  int Execute(const ModeContext& ctx, const char* path, int x, int y);
};

class CMsgMode : public IProgMode {
 public:
  // 1 yes, 2 no; kind as the yes/no box numbers them.
  int Execute(const ModeContext& ctx, int kind, CMovieMode* movie);
};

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
};

class CHMode : public IProgMode {
 public:
  int Execute(const ModeContext& ctx);
};

class CBGMMode : public IProgMode {
 public:
  int Execute(const ModeContext& ctx);
};

class CEndMode : public IProgMode {
 public:
  int Execute(const ModeContext& ctx);
};
