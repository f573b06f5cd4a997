/*
 * Wraps one platform child window: Create records the creation values, makes the window with the
 * static ChildWndProc and stores this object as the window's user data. ChildWndProc passes each
 * message to the stored object's virtual WindowProc, or to the platform default while none is
 * stored. The base WindowProc forwards to the class procedure, which is that default too. The
 * other methods go straight to the platform on the stored handle.
 */
#include "frame/child_window.h"

namespace {

// The procedure a control has of its own class: the platform's default for it.
LRESULT ClassProc(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  return plat::Get().DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

CChildWnd::~CChildWnd() {
  if (m_hWnd == nullptr) return;
  // The object is half gone: the control's last messages go to its own procedure.
  plat::Get().SetWindowUserData(m_hWnd, nullptr);
  plat::Get().DestroyWindow(m_hWnd);
}

void CChildWnd::Destroy() {
  if (m_hWnd != nullptr) plat::Get().DestroyWindow(m_hWnd);
  // Clearing the handle keeps the destructor from destroying the window a second time.
  m_hWnd = nullptr;
}

int CChildWnd::Create(HWND parent, const WindowCreateParams* cs) {
  m_hParent = parent;
  m_Create = *cs;
  m_nStyle = cs->style;
  m_nExStyle = cs->exStyle;
  plat::WindowDesc desc = DescribeWindow(*cs);
  desc.parent = parent;
  // Routed through this object from the start; until it is known, to the
  // control's own procedure.
  desc.proc = &CChildWnd::ChildWndProc;
  HWND hwnd = plat::Get().CreateWindow(desc);
  // On failure no handle or user data is set, so the destructor does nothing.
  if (hwnd == nullptr) return 2;
  m_hWnd = hwnd;
  m_pfnClassProc = &ClassProc;
  plat::Get().SetWindowUserData(hwnd, this);
  return 0;
}

void CChildWnd::SetStyle(uint32_t v) { SetLong(GWL_STYLE, static_cast<intptr_t>(v)); }

void CChildWnd::SetExStyle(uint32_t v) { SetLong(GWL_EXSTYLE, static_cast<intptr_t>(v)); }

int CChildWnd::IsVisible() { return plat::Get().IsWindowVisible(m_hWnd) ? 1 : 0; }

// The cached style fields are handed along with the value.
void CChildWnd::SetLong(int index, intptr_t v) { SetWindowLongValue(m_hWnd, index, v, &m_nStyle, &m_nExStyle); }

int CChildWnd::SetPos(HWND, int x, int y, int cx, int cy, uint32_t flags) {
  return PositionWindow(m_hWnd, m_hParent, false, x, y, cx, cy, flags);
}

int CChildWnd::Show(int command) {
  const int was = plat::Get().ShowWindow(m_hWnd, command) ? 1 : 0;
  Enable(command != SW_HIDE ? 1 : 0);
  return was;
}

int CChildWnd::SetForeground() { return plat::Get().SetForegroundWindow(m_hParent) ? 1 : 0; }

// Painting is driven by the queued WM_PAINT; there is nothing to flush early.
void CChildWnd::Update() {}

HWND CChildWnd::SetFocus() { return plat::Get().SetFocus(m_hWnd); }

HWND CChildWnd::GetFocus() { return plat::Get().GetFocus(); }

// A null handle never counts as focused, even when no window has the focus.
int CChildWnd::HasFocus() { return m_hWnd != nullptr && GetFocus() == m_hWnd ? 1 : 0; }

int CChildWnd::GetClientRect(RECT* out) { return plat::Get().GetClientRect(m_hWnd, out) ? 1 : 0; }

int CChildWnd::GetWindowRect(RECT* out) { return plat::Get().GetWindowRect(m_hWnd, out) ? 1 : 0; }

int CChildWnd::ClientToScreen(POINT* p) { return plat::Get().ClientToScreen(m_hWnd, p) ? 1 : 0; }

int CChildWnd::ScreenToClient(POINT* p) { return plat::Get().ScreenToClient(m_hWnd, p) ? 1 : 0; }

int CChildWnd::Enable(int flag) {
  const uint32_t style = plat::Get().GetWindowStyle(m_hWnd);
  // Only the disabled bit changes; the result reads the style from before the call, e.g. 1 when
  // enabling a disabled control.
  SetStyle(flag ? style & ~WS_DISABLED : style | WS_DISABLED);
  return (style & WS_DISABLED) ? 1 : 0;
}

int CChildWnd::Move(int x, int y, int cx, int cy, int repaint) {
  if (!plat::Get().SetWindowPos(m_hWnd, false, x, y, cx, cy)) return 0;
  // Invalidated only after a successful move.
  if (repaint) plat::Get().InvalidateRect(m_hWnd);
  return 1;
}

// Both report the values given to Create; Move does not change them.
void CChildWnd::GetPos(POINT* out) { *out = POINT{m_Create.x, m_Create.y}; }

void CChildWnd::GetSize(SIZE* out) { *out = SIZE{m_Create.cx, m_Create.cy}; }

LRESULT CChildWnd::WindowProc(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  return m_pfnClassProc(hwnd, msg, wParam, lParam);
}

LRESULT CChildWnd::ChildWndProc(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  // Messages that arrive before Create stores the object, or after the destructor clears it, get
  // the platform default.
  auto* self = static_cast<CChildWnd*>(plat::Get().GetWindowUserData(hwnd));
  if (self != nullptr) return self->WindowProc(hwnd, msg, wParam, lParam);
  return plat::Get().DefWindowProc(hwnd, msg, wParam, lParam);
}
