/*
 * Maps logical inputs to keyboard scan codes and mouse buttons, reading the platform's state
 * afresh on each query. IsPressed records whether decide or cancel is down, and ReadCursor, which
 * every query calls first, leaves the cached cursor alone while either was down at the previous
 * query. Mouse buttons count only while that cached cursor is inside the logical area.
 */
#include "frame/key_manager.h"

#include "platform/platform.h"

namespace {

// Scan codes of each logical input, 0 ending a list.
struct KeyRow {
  uint32_t code;
  uint8_t keys[3];
};
constexpr KeyRow kKeys[] = {
    {KEY_DECIDE, {0x1C, 0x9C}}, {KEY_CANCEL, {0x39}},       {KEY_UP, {0xC8, 0x48}},
    {KEY_DOWN, {0xD0, 0x50}},   {KEY_LEFT, {0xCB, 0x4B}},   {KEY_RIGHT, {0xCD, 0x4D}},
    {KEY_SHIFT, {0x36, 0x2A}},  {KEY_CTRL, {0x9D, 0x1D}},   {KEY_PGUP, {0xC9}},
    {KEY_PGDN, {0xD1}},         {KEY_HOME, {0xC7}},         {KEY_END, {0xCF}},
    {KEY_Z, {0x2C}},            {KEY_X, {0x2D}},            {KEY_C, {0x2E}},
    {KEY_V, {0x2F}},
};

}  // namespace

CKeyManager::~CKeyManager() { ReleaseDevices(); }

int CKeyManager::Init(HWND hwnd) {
  m_hWnd = hwnd;
  m_Mouse.SetWindow(hwnd);
  m_Mouse.Start();  // without the thread the cursor just does not glide
  RECT client;
  // The client rectangle only tests that the platform knows the window; the cursor thread has
  // already started when this returns 0.
  if (!plat::Get().GetClientRect(hwnd, &client)) return 0;
  m_bKeyboard = 1;
  m_bMouse = 1;
  RefreshCursor();
  return 1;
}

LRESULT CKeyManager::OnMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MOUSEWHEEL) m_nWheel = wParam;
  return 0;
}

int CKeyManager::IsPressed(uint32_t code, POINT* pt) {
  // The cursor is read with the held flags of the previous query, so the query that first sees a
  // release still returns the frozen position.
  ReadCursor(pt);
  int down = 0;
  if (code == KEY_WHEEL) {
    down = m_nWheel != 0;
  } else {
    for (const KeyRow& row : kKeys) {
      if (row.code != code) continue;
      for (uint8_t key : row.keys)
        if (key && IsKeyDown(key)) down = 1;
    }
    // Mouse button 0 also counts as decide, and button 1 as cancel.
    if (!down && code == KEY_DECIDE) down = IsMouseButtonDown(0);
    if (!down && code == KEY_CANCEL) down = IsMouseButtonDown(1);
  }
  if (code == KEY_DECIDE) m_bDecideHeld = down;
  if (code == KEY_CANCEL) m_bCancelHeld = down;
  return down;
}

void CKeyManager::ReadCursor(POINT* pt) {
  if (!m_bDecideHeld && !m_bCancelHeld) RefreshCursor();
  if (pt) *pt = m_ptCursor;
}

int CKeyManager::IsKeyDown(int scanCode) {
  if (!m_bKeyboard || scanCode < 0 || scanCode > 255) return 0;
  uint8_t keys[256] = {};
  plat::Get().GetKeyboardState(keys);
  return (keys[scanCode] & 0x80) ? 1 : 0;
}

int CKeyManager::IsMouseButtonDown(int button) {
  if (!m_bMouse || button < 0 || button > 3) return 0;
  plat::MouseState state = plat::Get().GetMouseState();
  // Example with a 1024 x 600 area: a cursor at (1024, 600) counts, and one at (-1, 0) does not.
  return (state.buttons[button] & 0x80) && InLogicalArea() ? 1 : 0;
}

void CKeyManager::SetLogicalArea(int width, int height) {
  m_nAreaWidth = width;
  m_nAreaHeight = height;
}

void CKeyManager::ReleaseDevices() {
  m_bKeyboard = 0;
  m_bMouse = 0;
  m_Mouse.Stop();
}

void CKeyManager::RefreshCursor() {
  POINT p;
  if (plat::Get().GetCursorPos(&p) && plat::Get().ScreenToClient(m_hWnd, &p)) m_ptCursor = p;
}

bool CKeyManager::InLogicalArea() const {
  return m_ptCursor.x >= 0 && m_ptCursor.x <= m_nAreaWidth && m_ptCursor.y >= 0 &&
         m_ptCursor.y <= m_nAreaHeight;
}
