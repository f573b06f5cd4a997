// The program's one top-level window. Its window procedure hands every message
// to the hook list; DefWindowProc answers what no hook takes.
#pragma once
#include <cstdint>
#include <string>

#include "frame/win_hook_list.h"
#include "platform/platform.h"
#include "platform/wintypes.h"

// SetLong indices, with their Windows values.
enum : int { GWL_EXSTYLE = -20, GWL_STYLE = -16, GWL_USERDATA = -21 };
// SetPos flags.
enum : uint32_t { SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2 };

// What the window is created from (the creation record of the window system).
struct WindowCreateParams {
  const plat::Menu* menu = nullptr;
  uint32_t id = 0;  // a child's control id, where a top-level window has its menu
  HWND parent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  uint32_t style = 0;
  std::string name;       // Shift-JIS
  std::string className;
  uint32_t exStyle = 0;
};

// The platform's description of a window made from a creation record (the
// procedure left to the caller).
plat::WindowDesc DescribeWindow(const WindowCreateParams& cs);

// SetWindowPos with SWP_NOMOVE and SWP_NOSIZE keeping what the window has; a
// child's position is in its parent's client area.
int PositionWindow(HWND hwnd, HWND parent, bool topmost, int x, int y, int cx, int cy,
                   uint32_t flags);

// SetLong on a window: the style, the extended style (kept by the caller: the
// platform has none) or the user data.
void SetWindowLongValue(HWND hwnd, int index, intptr_t v, uint32_t* style, uint32_t* exStyle);

class CWindow {
 public:
  CWindow() = default;
  // Detaches the object from the window; the window itself is left alone.
  virtual ~CWindow();
  CWindow(const CWindow&) = delete;
  CWindow& operator=(const CWindow&) = delete;

  // 0 ok, 1 class registration failed, 2 window creation failed.
  virtual int Create(const WindowCreateParams* cs);
  virtual void SetStyle(uint32_t v);
  virtual void SetExStyle(uint32_t v);
  virtual int IsVisible();
  virtual void SetLong(int index, intptr_t v);
  virtual int SetPos(bool topmost, int x, int y, int cx, int cy, uint32_t flags);
  virtual void SetMenu(const plat::Menu* menu);
  virtual int Show(int command);
  virtual int SetForeground();
  virtual void Update();
  virtual HWND SetFocus();
  virtual HWND GetFocus();
  virtual int GetClientRect(RECT* out);
  virtual int GetWindowRect(RECT* out);
  virtual int ClientToScreen(POINT* p);
  virtual int ScreenToClient(POINT* p);
  virtual int GetOffsetX() { return m_nOffsetX; }
  virtual int GetOffsetY() { return m_nOffsetY; }
  virtual void SetOffsetX(int v) { m_nOffsetX = v; }
  virtual void SetOffsetY(int v) { m_nOffsetY = v; }
  // Offsets that centre the 1024 x 600 picture in a client area of this size.
  virtual void CenterGameArea(int width, int height);
  // 1 ok, 0 failed.
  virtual int RegisterClass(const WindowCreateParams* cs);

  static LRESULT WndProc(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam);

  HWND Handle() const { return m_hWnd; }
  CWinHookList& Hooks() { return m_HookList; }
  uint32_t Style() const { return m_nStyle; }
  uint32_t ExStyle() const { return m_nExStyle; }

  int m_bCentreVertically = 1;

 private:
  HWND m_hWnd = nullptr;
  WindowCreateParams m_Create;
  uint32_t m_nStyle = 0;
  uint32_t m_nExStyle = 0;  // kept here: the platform has no extended styles
  int m_nOffsetX = 0;
  int m_nOffsetY = 0;
  CWinHookList m_HookList;
};

extern HWND g_hMainWnd;
