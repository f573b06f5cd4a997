// The engine core: one object for the whole run. It runs the engine's start-up,
// the main loop and the shutdown, and answers the engine's window messages.
#pragma once
#include <cstdint>

#include "frame/win_hook.h"
#include "platform/wintypes.h"

class CKeyManager;
class CWindow;

extern char g_szTitle[64];

class CQelBase : public IWinHook {
 public:
  CQelBase() = default;
  ~CQelBase() override = default;
  CQelBase(const CQelBase&) = delete;
  CQelBase& operator=(const CQelBase&) = delete;

  LRESULT OnMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) override;

  // 1 started, 0 start-up stops (the message has been shown).
  int Init(CKeyManager* keyManager, CWindow* window);
  // The main loop until the window is destroyed, then Release.
  void Run();
  // 1 to go on, 0 once m_bQuit is set.
  int PumpOnce();
  void Release();

  HWND m_hWnd = nullptr;
  CKeyManager* m_pKeyManager = nullptr;

  // Flags the script commands, the message system and the screens share.
  int m_bModeRunning = 0;   // a modal screen runs
  int m_bTitleLocked = 0;
  int m_bSceneHeld = 0;     // the per-tick redraw rests on a held picture
  int m_nScreenOut = 0;     // 1 after a black-out, 2 after a white-out
  int m_bRedrawPending = 0;
  int m_bSaveEnabled = 0;
  int m_bLoadEnabled = 0;
  int m_bQuit = 0;          // ends the main loop
  int m_bAbortStep = 0;
  POINT m_ptCursor;
  int m_bInStep = 0;
  int m_bStepAgain = 0;
  int m_bRedirect = 0;      // start-up redirected to the installed copy
  uint32_t m_dwLastTick = 0;
  uint32_t m_dwLastPass = 0;

 private:
  LRESULT OnClose(HWND hwnd);
  void OnCommand(int command, HWND hwnd);
  bool m_bClosing = false;    // a close is being confirmed
  bool m_bInCommand = false;  // a menu command is being handled
};
