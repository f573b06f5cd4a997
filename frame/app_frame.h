// What the engine's base reads of the application object: its window, state,
// time source and switches. The application object (app/) is one of these and
// registers itself when it is made; a program without it (a test of a lower
// layer, a fuzzer) gets a quiet stand-in.
#pragma once
#include <atomic>
#include <cstdint>

#include "frame/win_hook.h"
#include "platform/system/system.h"

class CWindow;
class CKeyManager;

class CAppFrame : public IWinHook {
 public:
  ~CAppFrame() override;
  CAppFrame(const CAppFrame&) = delete;
  CAppFrame& operator=(const CAppFrame&) = delete;

  LRESULT OnMessage(HWND, uint32_t, WPARAM, LPARAM) override { return 0; }

  // The one time source of the program.
  uint32_t Now() const;
  // One pass of the message pump with the program's pacing; 0 once the window
  // is destroyed. Modal waits below the core pump through this.
  int PumpOnce();

  CWindow* m_pWindow = nullptr;
  int m_bCoarseTimer = 0;
  uint32_t m_nTimerMinPeriod = 0;
  // 0 not started, 1 active, 2 inactive, 3 closing, 4 window destroyed; the
  // movie thread reads it too.
  std::atomic<int> m_nState{0};
  CKeyManager* m_pKeyManager = nullptr;
  int m_bUseMmx = 0;
  int m_bDialogOpen = 0;
  int m_bActive = 0;
  uint32_t m_dwLastPump = 0;

 protected:
  CAppFrame();
};

CAppFrame& AppFrame();
