// Keyboard and mouse as logical inputs: is a given input down now?
#pragma once
#include <cstdint>

#include "frame/win_hook.h"
#include "platform/wintypes.h"

// The logical inputs, one bit each.
enum : uint32_t {
  KEY_DECIDE = 0x1,
  KEY_CANCEL = 0x2,
  KEY_UP = 0x4,
  KEY_DOWN = 0x8,
  KEY_LEFT = 0x10,
  KEY_RIGHT = 0x20,
  KEY_SHIFT = 0x40,
  KEY_CTRL = 0x80,
  KEY_PGUP = 0x100,
  KEY_PGDN = 0x200,
  KEY_HOME = 0x400,
  KEY_END = 0x800,
  KEY_WHEEL = 0x1000,
  KEY_Z = 0x10000,
  KEY_X = 0x20000,
  KEY_C = 0x40000,
  KEY_V = 0x80000,
};

class CKeyManager : public IWinHook {
 public:
  CKeyManager() = default;
  ~CKeyManager() override;

  LRESULT OnMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) override;

  int Init(HWND hwnd);
  // 1 when the logical input is down; copies the cursor (client coordinates) to *pt.
  int IsPressed(uint32_t code, POINT* pt);
  int IsKeyDown(int scanCode);
  int IsMouseButtonDown(int button);
  void SetLogicalArea(int width, int height);
  void ReleaseDevices();

  HWND m_hWnd = nullptr;
  POINT m_ptCursor;
  int m_bDecideHeld = 0;
  int m_bCancelHeld = 0;
  int m_nAreaWidth = 0;
  int m_nAreaHeight = 0;
  WPARAM m_nWheel = 0;

 private:
  void RefreshCursor();
  bool InLogicalArea() const;
};
