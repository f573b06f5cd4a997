// Keyboard and mouse as logical inputs: is a given input down now? Also the
// last cursor position, the wheel, and the cursor thread.
#pragma once
#include <cstdint>

#include "frame/mouse.h"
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

  // Starts the cursor thread and takes the devices; 0 when the window is not
  // one the platform knows.
  int Init(HWND hwnd);
  // 1 when the logical input is down; copies the cursor (client coordinates) to *pt.
  int IsPressed(uint32_t code, POINT* pt);
  // The cursor now (client coordinates) into *pt, read as every query reads
  // it: while decide or cancel is held it stays where the press began.
  void ReadCursor(POINT* pt);
  int IsKeyDown(int scanCode);
  // Counts only with the cursor inside the logical area.
  int IsMouseButtonDown(int button);
  void SetLogicalArea(int width, int height);
  // Gives the devices back and stops the cursor thread, which must not
  // outlive the window and platform it moves the cursor through.
  void ReleaseDevices();

  HWND m_hWnd = nullptr;
  // The platform's key and mouse state stand in for the devices: read only
  // between Init and ReleaseDevices.
  int m_bKeyboard = 0;
  int m_bMouse = 0;
  CMouse m_Mouse;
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
