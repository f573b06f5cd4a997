// The base of every modal screen: what the runners hand in, the screen's own
// message pump and the input slots. A screen object lives inside the core and
// runs any number of times; while it runs, the main loop waits for it.
#pragma once
#include <cstdint>

#include "frame/critical_section.h"
#include "frame/win_hook.h"
#include "graphics/gdi_types.h"
#include "platform/wintypes.h"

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

// What a screen's Execute returns when it did not run.
constexpr int kModeNotRun = -1;

class IProgMode : public IWinHook {
 public:
  IProgMode() = default;
  ~IProgMode() override = default;
  IProgMode(const IProgMode&) = delete;
  IProgMode& operator=(const IProgMode&) = delete;

  LRESULT OnMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) override;
  // Init, then Loop; the result.
  virtual int Run();
  virtual void Paint(int x, int y, int width, int height, int sx, int sy, HDC dc);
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
  // One frame of waiting; 0 once the screen has ended.
  int PumpMessage();

  HWND m_hMainWnd = nullptr;
  int32_t m_bRunning = 0;
  int32_t m_nResult = kModeNotRun;
  POINT m_ptMouse{};
  int32_t m_bCloseRequested = 0;
  int32_t m_bPresentEachFrame = 1;
  CWinHookList* m_pHookList = nullptr;
  CKeyManager* m_pKeyMgr = nullptr;
  ScreenDesc m_ScreenDesc;
  CCriticalSection m_csPaint;
  // The core's multiplication table with the blend table right behind it.
  const uint8_t* m_pBlendTable = nullptr;
  uint32_t m_dwLastFrameTick = 0;
};
