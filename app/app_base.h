// The application object: the root of the process. It creates the window and
// the engine's objects in a fixed order, runs the core, and tears all of it down
// again in a fixed order. It also owns the services every part reads: the time
// source, the MMX switch and the application state.
#pragma once
#include <cstdint>
#include <functional>

#include "frame/cpu_check.h"
#include "frame/error_box.h"
#include "frame/single_instance.h"
#include "graphics/app_graphics.h"
#include "platform/system/system.h"
#include "platform/wintypes.h"

class CQelBase;

// The speakers' table sizes for the settings screen. The current voice's
// mouth timing is the sound layer's (graphics/scene/voice_sync.h).
struct CCharaCheck {
  int m_nGroupBase = 20;
  int m_nGroupRows = 19;
  int m_nRows = 39;
};

class CAppBase : public CAppGraphics {
 public:
  CAppBase();
  ~CAppBase() override;

  LRESULT OnMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) override;

  // 1 started, 0 start-up ended (the message, if any, has been shown).
  int Init();
  // Tears down whatever exists; safe after any failed start-up step. The
  // program's exit code: 1 when the installed copy it was to start could not
  // be started, else 0.
  int Exit();

  plat::SingleInstance* m_hMutex = nullptr;
  CQelBase* m_pQelBase = nullptr;
  CCharaCheck* m_pCharaCheck = nullptr;
  int m_bIconicFull = 0;
  int m_nSavedScreenMode = 0;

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
    // The core's own steps (CQelBase::Init).
    kStepCoreScreens,
    kStepCoreBuffers,
    kStepCoreBackBuffer,
  };
  int m_nFailStep = kStepNone;
  bool Fails(StartupStep step) const { return m_nFailStep == step; }

  // The teardown's steps, in the order Exit takes them; a test records them
  // through m_OnTeardownStep (each step that found something to do).
  enum TeardownStep {
    kTearWindow,
    kTearPresenter,
    kTearDDraw,
    kTearKeyManager,
    kTearMutex,
    kTearInstalledCopy,
    kTearCore,
    kTearCharaCheck,
    kTearDrawRect,
  };
  std::function<void(TeardownStep)> m_OnTeardownStep;

 private:
  void Tear(TeardownStep step) {
    if (m_OnTeardownStep) m_OnTeardownStep(step);
  }
  void OnDestroy(HWND hwnd);
  void OnActivate(HWND hwnd, WPARAM wParam);
  void OnActivateApp(HWND hwnd, WPARAM activated);
  LRESULT OnSysCommand(HWND hwnd, WPARAM command);
  void OnSysKeyUp(HWND hwnd);
  bool m_bErasedOnce = false;  // the background is erased once in the process's life
};

extern CAppBase g_App;

// The program's entry: runs the whole game, returns the exit code.
int QelMain();

