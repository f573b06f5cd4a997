// The small vocabulary of the window system the engine was written against:
// message numbers, styles, flags and plain geometry, with their Windows values
// so that saved state, posted messages and the engine's tables keep their meaning.
#pragma once
#include <cstdint>

using DWORD = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using HWND = struct HWND__*;

struct POINT {
  int32_t x = 0;
  int32_t y = 0;
};

struct RECT {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct SIZE {
  int32_t cx = 0;
  int32_t cy = 0;
};

inline uint16_t LOWORD(uintptr_t v) { return static_cast<uint16_t>(v & 0xFFFF); }
inline uint16_t HIWORD(uintptr_t v) { return static_cast<uint16_t>((v >> 16) & 0xFFFF); }
inline uintptr_t MAKEWPARAM(uint16_t low, uint16_t high) {
  return static_cast<uintptr_t>(low) | (static_cast<uintptr_t>(high) << 16);
}

// Window messages.
enum : uint32_t {
  WM_NULL = 0x0000,
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_MOVE = 0x0003,
  WM_SIZE = 0x0005,
  WM_ACTIVATE = 0x0006,
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_SETTEXT = 0x000C,
  WM_GETTEXT = 0x000D,
  WM_GETTEXTLENGTH = 0x000E,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_ERASEBKGND = 0x0014,
  WM_ACTIVATEAPP = 0x001C,
  WM_SETFONT = 0x0030,
  WM_GETFONT = 0x0031,
  WM_NCLBUTTONDOWN = 0x00A1,
  WM_NCLBUTTONDBLCLK = 0x00A3,
  EM_GETSEL = 0x00B0,
  EM_SETSEL = 0x00B1,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_IME_STARTCOMPOSITION = 0x010D,
  WM_IME_ENDCOMPOSITION = 0x010E,
  WM_IME_COMPOSITION = 0x010F,
  WM_INITDIALOG = 0x0110,
  WM_COMMAND = 0x0111,
  WM_SYSCOMMAND = 0x0112,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_MOUSEWHEEL = 0x020A,
  WM_ENTERMENULOOP = 0x0211,
  WM_EXITMENULOOP = 0x0212,
  WM_IME_NOTIFY = 0x0282,
  WM_IME_CONTROL = 0x0283,
  WM_USER = 0x0400,
};

// WM_ACTIVATE low words.
enum : uint32_t { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };

// WM_SYSCOMMAND codes and hit-test values.
enum : uint32_t {
  SC_MINIMIZE = 0xF020,
  SC_CLOSE = 0xF060,
  SC_RESTORE = 0xF120,
  SC_SCREENSAVE = 0xF140,
  HTCAPTION = 2,
  HTSYSMENU = 3,
};

enum : uint32_t {
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_MENU = 0x12,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_DELETE = 0x2E,
  VK_F10 = 0x79,
};

// Notifications of an edit box, in the high word of WM_COMMAND's wParam.
enum : uint16_t { EN_CHANGE = 0x0300, EN_UPDATE = 0x0400 };

// WM_IME_COMPOSITION's lParam: what changed.
enum : uint32_t { GCS_COMPSTR = 0x0008, GCS_RESULTSTR = 0x0800 };

// WM_IME_NOTIFY commands.
enum : uint32_t {
  IMN_CLOSESTATUSWINDOW = 0x0001,
  IMN_OPENSTATUSWINDOW = 0x0002,
  IMN_CLOSECANDIDATE = 0x0004,
  IMN_SETCONVERSIONMODE = 0x0006,
  IMN_SETOPENSTATUS = 0x0008,
};

// WM_IME_CONTROL requests to a window's input method.
enum : uint32_t {
  IMC_GETCONVERSIONMODE = 0x0001,
  IMC_SETCONVERSIONMODE = 0x0002,
  IMC_GETSENTENCEMODE = 0x0003,
  IMC_SETSENTENCEMODE = 0x0004,
  IMC_GETOPENSTATUS = 0x0005,
  IMC_SETOPENSTATUS = 0x0006,
  IMC_SETCOMPOSITIONFONT = 0x000A,
};

// Conversion and sentence modes of the input method.
enum : uint32_t {
  IME_CMODE_NATIVE = 0x0001,
  IME_CMODE_FULLSHAPE = 0x0008,
  IME_CMODE_ROMAN = 0x0010,
  IME_SMODE_PHRASEPREDICT = 0x0008,
};

// One notch of the wheel, as WM_MOUSEWHEEL carries it in the high word of wParam.
constexpr int WHEEL_DELTA = 120;

// Window styles.
enum : uint32_t {
  WS_POPUP = 0x80000000u,
  WS_CHILD = 0x40000000u,
  WS_VISIBLE = 0x10000000u,
  WS_DISABLED = 0x08000000u,
  WS_CLIPCHILDREN = 0x02000000u,
  WS_CAPTION = 0x00C00000u,
  WS_SYSMENU = 0x00080000u,
  WS_MINIMIZEBOX = 0x00020000u,
  WS_TABSTOP = 0x00010000u,
};

// ShowWindow commands.
enum : int {
  SW_HIDE = 0,
  SW_SHOWNORMAL = 1,
  SW_SHOWMINIMIZED = 2,
  SW_SHOWMAXIMIZED = 3,
  SW_SHOW = 5,
  SW_MINIMIZE = 6,
  SW_RESTORE = 9,
};

// Message-box buttons, icons and answers.
enum : uint32_t {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_YESNO = 0x4,
  MB_ICONHAND = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONASTERISK = 0x40,
  MB_DEFBUTTON1 = 0x000,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
  MB_TYPEMASK = 0xF,
  MB_ICONMASK = 0xF0,
  MB_DEFMASK = 0xF00,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };
