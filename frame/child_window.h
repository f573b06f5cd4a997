// A child control of the main window (the comment box is one): made from a
// creation record, its messages routed through a virtual window procedure
// that passes what it leaves to the control's own procedure.
#pragma once
#include <cstdint>

#include "frame/window.h"
#include "platform/platform.h"
#include "platform/wintypes.h"

class CChildWnd {
 public:
  CChildWnd() = default;
  // Destroys the control when it exists.
  virtual ~CChildWnd();
  CChildWnd(const CChildWnd&) = delete;
  CChildWnd& operator=(const CChildWnd&) = delete;

  virtual void Destroy();
  // 0 ok, 2 the control could not be made.
  virtual int Create(HWND parent, const WindowCreateParams* cs);
  virtual void SetStyle(uint32_t v);
  virtual void SetExStyle(uint32_t v);
  virtual int IsVisible();
  virtual void SetLong(int index, intptr_t v);
  // In the parent's client area; `after` is ignored: the children never overlap.
  virtual int SetPos(HWND after, int x, int y, int cx, int cy, uint32_t flags);
  // Shows or hides, enabled while shown; the previous visibility.
  virtual int Show(int command);
  // Brings the control's top-level window, its parent, to the front.
  virtual int SetForeground();
  virtual void Update();
  virtual HWND SetFocus();
  virtual HWND GetFocus();
  virtual int HasFocus();
  virtual int GetClientRect(RECT* out);
  virtual int GetWindowRect(RECT* out);
  virtual int ClientToScreen(POINT* p);
  virtual int ScreenToClient(POINT* p);
  // Non-zero when the control was disabled before.
  virtual int Enable(int flag);
  virtual int Move(int x, int y, int cx, int cy, int repaint);
  // Where and how large the control was made.
  virtual void GetPos(POINT* out);
  virtual void GetSize(SIZE* out);
  // Passes the message on to the control's own procedure.
  virtual LRESULT WindowProc(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam);

  static LRESULT ChildWndProc(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam);

  HWND Handle() const { return m_hWnd; }
  HWND Parent() const { return m_hParent; }

 protected:
  plat::WindowProc m_pfnClassProc = nullptr;
  HWND m_hWnd = nullptr;
  HWND m_hParent = nullptr;
  WindowCreateParams m_Create;
  uint32_t m_nStyle = 0;
  uint32_t m_nExStyle = 0;  // kept here: the platform has no extended styles
};
