// The engine core: one object for the whole run. It runs the engine's start-up,
// the main loop and the shutdown, and answers the engine's window messages.
#pragma once
#include <cstdint>

#include "frame/win_hook.h"
#include "scenario/core_state.h"
#include "platform/wintypes.h"

class CKeyManager;
class CWindow;

extern char g_szTitle[64];

class CQelBase : public IWinHook, public CCoreState {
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

 private:
  LRESULT OnClose(HWND hwnd);
  void OnCommand(int command, HWND hwnd);
  bool m_bClosing = false;    // a close is being confirmed
  bool m_bInCommand = false;  // a menu command is being handled
};
