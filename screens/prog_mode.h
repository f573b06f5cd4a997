// The base of every modal screen: what the runners hand in, the screen's own
// message pump and input loop, its hook and its paint path. A screen object
// lives inside the core and runs any number of times; while it runs, the
// main loop waits for it.
#pragma once
#include <cstdint>

#include "frame/critical_section.h"
#include "frame/win_hook.h"
#include "graphics/gdi_types.h"
#include "platform/wintypes.h"

struct CAlphaTables;

class CBuffer;
class CModeFont;
class CWorkPictures;

class CWinHookList;
class CKeyManager;

// A 32-bit picture handed to a screen: it makes views on these pixels and
// never owns them. The virtual screens store their height as -600 (top-down).
struct ScreenDesc {
  HDC hDC = nullptr;
  void* pBits = nullptr;
  int32_t nWidth = 0;
  int32_t nHeight = 0;
  int32_t nBitCount = 0;
};

// What every runner hands to a screen besides its own arguments.
struct ModeContext {
  CWinHookList* pHooks = nullptr;
  HWND hWnd = nullptr;
  CKeyManager* pKeys = nullptr;
  const ScreenDesc* pPictures = nullptr;  // the shown picture first
  int nPictures = 0;
};

// What a screen's Execute returns when it did not run or the window closed.
constexpr int kModeNotRun = -1;

class IProgMode : public IWinHook {
 public:
  IProgMode() = default;
  ~IProgMode() override = default;
  IProgMode(const IProgMode&) = delete;
  IProgMode& operator=(const IProgMode&) = delete;

  // WM_PAINT paints the shown picture; WM_CLOSE (which reaches a screen only
  // once the quit is confirmed) and the window's end stop the screen with -1.
  // Always 0: the hooks after it see every message too.
  LRESULT OnMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) override;
  // Init, then Loop; the result.
  virtual int Run();
  // The rectangle of the presented screen at (sx, sy) to the window at (x, y);
  // nothing once the result is -1.
  virtual void Paint(int x, int y, int width, int height, int sx, int sy, HDC dc);
  // Update, the sound fades and one input handler a pass until the screen ends.
  virtual int Loop();
  virtual void Init();
  virtual void Update();
  virtual void OnDecide();
  virtual void OnCancel();
  virtual void OnUp();
  virtual void OnDown();
  virtual void OnLeft();
  virtual void OnRight();
  virtual void OnCtrl();

  // One frame of waiting; 0 once the screen has ended. A pass that took no
  // message may rest up to `restMs` until an event comes (input, a posted
  // message, a frame handed over): the waits that only the player or time
  // can end pass how long nothing else is due. m_ptMouse is where the
  // cursor is after it.
  int PumpMessage(uint32_t restMs = 0);
  // Execute's hand-over: the window, keys, hook list and shown picture, and
  // the screen's hook after those already in the list.
  void Attach(const ModeContext& ctx);
  // Whether the logical input is down now; m_ptMouse follows the cursor, in
  // picture coordinates.
  bool IsDown(uint32_t code);
  // Pumps while the input is held, so that one press is one action;
  // 0 once the screen has ended.
  int WaitDecideRelease(uint32_t code);
  // The whole shown picture on the window.
  void PaintWhole();
  // The same for the picture given back at the end of a run, whatever the
  // result: a screen that failed leaves no picture of its own on the window.
  void PaintGivenBack();
  // The screen's loop over the clean picture (the message windows go before
  // the fade) in the screens' gothic font; `work` is given back after it.
  void RunOverClean(const CBuffer& clean, CBuffer* shown, CModeFont* font, CWorkPictures* work);

  HWND m_hMainWnd = nullptr;
  int32_t m_bRunning = 0;
  int32_t m_nResult = kModeNotRun;
  POINT m_ptMouse{};  // picture coordinates
  int32_t m_bCloseRequested = 0;
  int32_t m_bPresentEachFrame = 1;
  CWinHookList* m_pHookList = nullptr;
  CKeyManager* m_pKeyMgr = nullptr;
  ScreenDesc m_ScreenDesc;
  CCriticalSection m_csPaint;
  // The core's alpha tables.
  CAlphaTables* m_pBlendTable = nullptr;
  uint32_t m_dwLastFrameTick = 0;

 private:
  // The first input down, in the handlers' order, runs its handler.
  bool DispatchInput();
  // m_ptMouse from m_ptClient.
  void FollowCursor();
  // Paint's blit and present under the paint lock.
  void PutOnWindow(int x, int y, int width, int height, int sx, int sy, HDC dc);

  POINT m_ptClient{};  // the cursor as the key manager reports it
};

// The core's in-step flag is 0 for the time a screen runs.
class CInStepPause {
 public:
  CInStepPause();
  ~CInStepPause();
  CInStepPause(const CInStepPause&) = delete;
  CInStepPause& operator=(const CInStepPause&) = delete;

 private:
  int m_nSaved = 0;
};
