// The application object: the root of the process. It creates the window and
// the engine's objects in a fixed order, runs the core, and tears all of it down
// again in a fixed order. It also owns the services every part reads: the time
// source, the MMX switch and the application state.
#pragma once
#include <cstdint>

#include "frame/win_hook.h"
#include "platform/system.h"
#include "platform/wintypes.h"

class CWindow;
class CDirectDraw;
class CKeyManager;
class CD3DPresenter;
class CQelBase;
class CDrawRect;

// The voice-speaker record shared by the sound code and the sprite drawing.
struct CCharaCheck {
  uint8_t* m_pSyncData = nullptr;  // the current voice's synchronisation data
  uint32_t m_dwVoiceStart = 0;
  int m_nGroupBase = 20;
  int m_nGroupRows = 19;
  int m_nRows = 39;
};

class CAppBase : public IWinHook {
 public:
  CAppBase();
  ~CAppBase() override;

  LRESULT OnMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) override;

  // 1 started, 0 start-up ended (the message, if any, has been shown).
  int Init();
  // Tears down whatever exists; safe after any failed start-up step.
  void Exit();
  // One pass of the message pump; 0 once the window is destroyed.
  int PumpOnce();

  // The one time source of the program.
  uint32_t Now() const;

  CWindow* m_pWindow = nullptr;
  plat::SingleInstance* m_hMutex = nullptr;
  int m_bCoarseTimer = 0;
  uint32_t m_nTimerMinPeriod = 0;
  int m_nState = 0;  // 0 not started, 1 active, 2 inactive, 3 closing, 4 window destroyed
  CDirectDraw* m_pDDraw = nullptr;
  CKeyManager* m_pKeyManager = nullptr;
  CD3DPresenter* m_pPresenter = nullptr;
  CQelBase* m_pQelBase = nullptr;
  CCharaCheck* m_pCharaCheck = nullptr;
  CDrawRect* m_pDrawRect = nullptr;
  int m_bUseMmx = 0;
  int m_bDialogOpen = 0;
  int m_bActive = 0;
  int m_bIconicFull = 0;
  int m_nSavedScreenMode = 0;
  uint32_t m_dwLastPump = 0;

  // The start-up steps that can fail. A test names one in m_nFailStep to make
  // exactly that step fail; 0 in the program.
  enum StartupStep {
    kStepNone,
    kStepWindowNew,
    kStepWindowCreate,
    kStepDDrawNew,
    kStepDDrawCreate,
    kStepKeyManagerNew,
    kStepKeyManagerInit,
    kStepCharaCheckNew,
    kStepDrawRectNew,
    kStepQelBaseNew,
    kStepQelBaseInit,
  };
  int m_nFailStep = kStepNone;

 private:
  bool Fails(StartupStep step) const { return m_nFailStep == step; }
  void OnDestroy(HWND hwnd);
  void OnActivate(HWND hwnd, WPARAM wParam);
  void OnActivateApp(HWND hwnd, WPARAM activated);
  LRESULT OnSysCommand(HWND hwnd, WPARAM command);
  void OnSysKeyUp(HWND hwnd);
  bool m_bErasedOnce = false;  // the background is erased once in the process's life
};

extern CAppBase g_App;
extern HWND g_hMainWnd;

// The program's entry: runs the whole game, returns the exit code.
int QelMain();

// Brings the main window to the front and shows a Shift-JIS text with caption "QEL".
void ShowError(const char* text);
// Shows the last system error number (errno), when there is one, through ShowError.
void ShowLastError();
// 1 no CPUID, 2 no MMX, 3 MMX without CMOV, 4 MMX with CMOV; measured once.
int CheckCpu();
// 1 with the held lock in *out, 0 when another instance runs.
int AcquireSingleInstance(plat::SingleInstance** out);
