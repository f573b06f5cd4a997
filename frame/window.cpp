/*
 * Wraps one platform window. Create records the parameters, makes the window and stores the object
 * in the window's user data. WndProc, the procedure of every such window, finds the object there
 * and hands each message to its hook list before falling back to the default procedure. The style
 * setters keep a local copy of the styles, and placement takes whichever of position or size the
 * caller keeps from the current window rectangle.
 */
#include "frame/window.h"

HWND g_hMainWnd = nullptr;

plat::WindowDesc DescribeWindow(const WindowCreateParams& cs) {
  plat::WindowDesc desc;
  desc.className = cs.className;
  desc.title = cs.name;
  desc.style = cs.style;
  desc.exStyle = cs.exStyle;
  desc.x = cs.x;
  desc.y = cs.y;
  desc.width = cs.cx;
  desc.height = cs.cy;
  desc.menu = cs.menu;
  desc.parent = cs.parent;
  desc.id = cs.id;
  return desc;
}

CWindow::~CWindow() {
  // Cleared so that messages arriving after destruction go straight to the default procedure.
  if (m_hWnd) plat::Get().SetWindowUserData(m_hWnd, nullptr);
}

int CWindow::Create(const WindowCreateParams* cs) {
  m_Create = *cs;
  m_nStyle = cs->style;
  m_nExStyle = cs->exStyle;
  // Returns 0 on success, 1 when no class name was given, and 2 when the platform made no window.
  if (!RegisterClass(cs)) return 1;
  plat::WindowDesc desc = DescribeWindow(*cs);
  desc.proc = &CWindow::WndProc;
  HWND hwnd = plat::Get().CreateWindow(desc);
  if (!hwnd) return 2;
  m_hWnd = hwnd;
  g_hMainWnd = hwnd;
  // Messages delivered before this line cannot reach the hook list through this object.
  plat::Get().SetWindowUserData(hwnd, this);
  return 0;
}

void CWindow::SetStyle(uint32_t v) { SetLong(GWL_STYLE, static_cast<intptr_t>(v)); }

void CWindow::SetExStyle(uint32_t v) { SetLong(GWL_EXSTYLE, static_cast<intptr_t>(v)); }

int CWindow::IsVisible() { return plat::Get().IsWindowVisible(m_hWnd) ? 1 : 0; }

void SetWindowLongValue(HWND hwnd, int index, intptr_t v, uint32_t* style, uint32_t* exStyle) {
  switch (index) {
    case GWL_STYLE:
      *style = static_cast<uint32_t>(v);
      plat::Get().SetWindowStyle(hwnd, *style);
      break;
    case GWL_EXSTYLE:
      *exStyle = static_cast<uint32_t>(v);
      break;
    case GWL_USERDATA:
      plat::Get().SetWindowUserData(hwnd, reinterpret_cast<void*>(v));
      break;
    default:
      break;
  }
}

void CWindow::SetLong(int index, intptr_t v) { SetWindowLongValue(m_hWnd, index, v, &m_nStyle, &m_nExStyle); }

int PositionWindow(HWND hwnd, HWND parent, bool topmost, int x, int y, int cx, int cy,
                   uint32_t flags) {
  plat::IPlatform& p = plat::Get();
  // When neither moving nor sizing is asked for, only the topmost state changes.
  if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) == (SWP_NOMOVE | SWP_NOSIZE))
    return p.SetWindowTopmost(hwnd, topmost) ? 1 : 0;
  RECT r;
  // The current rectangle fills in whichever of position or size is kept. Example: NOSIZE on a
  // window at (100, 50, 1140, 689) keeps cx 1040 and cy 639.
  if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) && !p.GetWindowRect(hwnd, &r)) return 0;
  if (flags & SWP_NOMOVE) {
    POINT at{r.left, r.top};
    if (parent != nullptr) p.ScreenToClient(parent, &at);
    x = at.x;
    y = at.y;
  }
  if (flags & SWP_NOSIZE) {
    cx = r.right - r.left;
    cy = r.bottom - r.top;
  }
  return p.SetWindowPos(hwnd, topmost, x, y, cx, cy) ? 1 : 0;
}

int CWindow::SetPos(bool topmost, int x, int y, int cx, int cy, uint32_t flags) {
  return PositionWindow(m_hWnd, nullptr, topmost, x, y, cx, cy, flags);
}

void CWindow::SetMenu(const plat::Menu* menu) { plat::Get().SetMenu(m_hWnd, menu); }

int CWindow::Show(int command) { return plat::Get().ShowWindow(m_hWnd, command) ? 1 : 0; }

int CWindow::SetForeground() { return plat::Get().SetForegroundWindow(m_hWnd) ? 1 : 0; }

// Painting is driven by the queued WM_PAINT; there is nothing to flush early.
void CWindow::Update() {}

HWND CWindow::SetFocus() { return plat::Get().SetFocus(m_hWnd); }

HWND CWindow::GetFocus() { return plat::Get().GetFocus(); }

int CWindow::GetClientRect(RECT* out) { return plat::Get().GetClientRect(m_hWnd, out) ? 1 : 0; }

int CWindow::GetWindowRect(RECT* out) { return plat::Get().GetWindowRect(m_hWnd, out) ? 1 : 0; }

int CWindow::ClientToScreen(POINT* p) { return plat::Get().ClientToScreen(m_hWnd, p) ? 1 : 0; }

int CWindow::ScreenToClient(POINT* p) { return plat::Get().ScreenToClient(m_hWnd, p) ? 1 : 0; }

void CWindow::CenterGameArea(int width, int height) {
  // Example: a 1280 x 720 client gives offsets of 128 and, when centring vertically, 60; a client
  // narrower than 1024 gives a negative offset.
  m_nOffsetX = (width - 1024) / 2;
  m_nOffsetY = m_bCentreVertically ? (height - 600) / 2 : 0;
}

// Nothing to register on this platform: the class is only a name the window keeps.
int CWindow::RegisterClass(const WindowCreateParams* cs) { return cs->className.empty() ? 0 : 1; }

LRESULT CWindow::WndProc(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<CWindow*>(plat::Get().GetWindowUserData(hwnd));
  if (self) {
    // The first non-zero hook result replaces the default procedure.
    if (LRESULT r = self->m_HookList.Dispatch(hwnd, msg, wParam, lParam)) return r;
  }
  return plat::Get().DefWindowProc(hwnd, msg, wParam, lParam);
}
