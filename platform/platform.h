// The one interface through which the engine reaches the machine: window,
// messages, menus, message boxes, input, time and waiting. Two implementations
// exist: platform/sdl (the program) and platform/headless (the tests).
// Everything that behaves the same on both (files, threads, text encodings,
// processor features, the single-instance lock) is plain code beside this header.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wintypes.h"

namespace plat {

constexpr uint32_t kInfinite = 0xFFFFFFFFu;
constexpr int kWaitTimeout = -1;

// A message as the window procedure receives it.
struct Message {
  HWND hwnd = nullptr;
  uint32_t message = WM_NULL;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

using WindowProc = LRESULT (*)(HWND, uint32_t, WPARAM, LPARAM);

// Menus are described, not built item by item: the layer draws the bar itself.
// Texts are Shift-JIS.
struct MenuItem {
  uint32_t id = 0;
  std::string text;
};
struct MenuPopup {
  std::string text;
  std::vector<MenuItem> items;
};
struct Menu {
  std::vector<MenuPopup> popups;
};

struct WindowDesc {
  std::string className;  // Shift-JIS
  std::string title;      // Shift-JIS
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int x = 0;
  int y = 0;
  int width = 0;   // outer size, as CreateWindowEx takes it
  int height = 0;
  const Menu* menu = nullptr;  // attached at creation; the layer keeps a copy
  WindowProc proc = nullptr;
  // A child of class "edit" (platform/text_entry.h): a one-line text box at
  // x, y in the parent's client area, with its control id.
  HWND parent = nullptr;
  uint32_t id = 0;
};

// What GetSystemMetrics answers for the values the engine asks for.
enum class Metric {
  ScreenWidth,   // SM_CXSCREEN
  ScreenHeight,  // SM_CYSCREEN
  FixedFrameX,   // SM_CXFIXEDFRAME
  FixedFrameY,   // SM_CYFIXEDFRAME
  MenuHeight,    // SM_CYMENU
  CaptionHeight, // SM_CYCAPTION
};

// The DirectInput view of the devices: key states by scan code (0x80 = down)
// and the mouse's movement since the last poll, wheel in WHEEL_DELTA units.
struct MouseState {
  int32_t dx = 0;
  int32_t dy = 0;
  int32_t dz = 0;
  uint8_t buttons[4] = {0, 0, 0, 0};
};

// A display mode as the display server lists it.
struct DisplayMode {
  int width = 0;
  int height = 0;
  int bits = 0;     // bits per pixel
  int refresh = 0;  // Hz, 0 unknown
};

// The game picture the layer presents: 1024 x 600 pixels of 32 bits, bytes
// B, G, R and an ignored fourth.
constexpr int kPictureWidth = 1024;
constexpr int kPictureHeight = 600;

class IEvent {
 public:
  virtual ~IEvent() = default;
  virtual void Set() = 0;
  virtual void Reset() = 0;
  // True when signalled within the time-out (kInfinite waits for ever).
  virtual bool Wait(uint32_t timeoutMs) = 0;
};

class IAudio;

class IPlatform {
 public:
  virtual ~IPlatform() = default;

  // --- time: one 32-bit millisecond clock; unsigned differences survive the wrap.
  virtual uint32_t Now() = 0;
  virtual void Sleep(uint32_t ms) = 0;
  // Main thread: sleeps up to `ms`, or less when an input or window event
  // arrives, a message is posted, or another thread moves the cursor or
  // hands a frame over; at once when a message already waits.
  virtual void WaitForEvents(uint32_t ms) = 0;
  virtual uint32_t TimerMinPeriod() = 0;  // what timeGetDevCaps reports as the minimum

  // --- events whose time-outs follow Now()
  virtual std::unique_ptr<IEvent> CreateEvent(bool manualReset, bool initialState) = 0;
  // Index of the first signalled event, or kWaitTimeout.
  virtual int WaitAny(IEvent* const* events, int count, uint32_t timeoutMs) = 0;
  // The wait of a thread that works to the clock (a movie's frame step
  // between its time-outs). On a virtual clock the clock does not pass the
  // time-out until the thread has done its step and waits again, so that its
  // work falls on the same moments however slowly the machine runs it.
  virtual int WaitAnyOnClock(IEvent* const* events, int count, uint32_t timeoutMs) {
    return WaitAny(events, count, timeoutMs);
  }

  // --- windows
  virtual HWND CreateWindow(const WindowDesc& desc) = 0;  // nullptr when it fails
  virtual bool DestroyWindow(HWND hwnd) = 0;  // sends WM_DESTROY first
  virtual void SetWindowUserData(HWND hwnd, void* data) = 0;
  virtual void* GetWindowUserData(HWND hwnd) = 0;
  virtual bool ShowWindow(HWND hwnd, int command) = 0;  // previous visibility
  virtual bool IsWindowVisible(HWND hwnd) = 0;
  virtual bool IsIconic(HWND hwnd) = 0;
  virtual uint32_t GetWindowStyle(HWND hwnd) = 0;
  virtual void SetWindowStyle(HWND hwnd, uint32_t style) = 0;
  virtual bool SetWindowPos(HWND hwnd, bool topmost, int x, int y, int cx, int cy) = 0;
  // SetWindowPos without a move or a size: the window stays where it stands.
  virtual bool SetWindowTopmost(HWND hwnd, bool topmost) = 0;
  virtual bool GetClientRect(HWND hwnd, RECT* out) = 0;
  virtual bool GetWindowRect(HWND hwnd, RECT* out) = 0;
  virtual bool ClientToScreen(HWND hwnd, POINT* p) = 0;
  virtual bool ScreenToClient(HWND hwnd, POINT* p) = 0;
  // The outer rectangle of a window whose client area is `client`.
  virtual RECT AdjustWindowRect(const RECT& client, uint32_t style, bool withMenu) = 0;
  virtual int GetSystemMetric(Metric which) = 0;
  virtual bool SetForegroundWindow(HWND hwnd) = 0;
  virtual HWND SetFocus(HWND hwnd) = 0;  // previous focus
  virtual HWND GetFocus() = 0;
  virtual HWND GetActiveWindow() = 0;  // nullptr while the program is in the background
  virtual void InvalidateRect(HWND hwnd) = 0;  // a WM_PAINT follows
  virtual void SetWindowTitle(HWND hwnd, std::string_view titleSjis) = 0;

  // --- the menu bar (drawn by the layer above the client area)
  virtual void SetMenu(HWND hwnd, const Menu* menu) = 0;  // nullptr detaches it
  virtual bool HasMenu(HWND hwnd) = 0;
  virtual void EnableMenuItem(HWND hwnd, uint32_t id, bool enabled) = 0;
  virtual bool IsMenuItemEnabled(HWND hwnd, uint32_t id) = 0;
  virtual void DrawMenuBar(HWND hwnd) = 0;

  // --- messages
  virtual bool PostMessage(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) = 0;  // any thread
  virtual LRESULT SendMessage(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) = 0;
  // Main thread: gathers what the system has to say, then takes at most one message.
  virtual bool PeekMessage(Message* out) = 0;
  virtual LRESULT DispatchMessage(const Message& msg) = 0;
  virtual LRESULT DefWindowProc(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) = 0;
  virtual void PostQuitMessage(int code) = 0;

  // The thread that made the platform, which pumps the messages and owns the window.
  virtual bool OnMainThread() const = 0;

  // --- message boxes (Shift-JIS text; IDOK, IDCANCEL, ...). Blocking on the
  // main thread. Asked for on another thread, the box is handed to the main
  // thread, which shows it at its next PeekMessage; the asker does not wait and
  // gets the answer of a box nobody answers (message_box_answer.h).
  virtual int MessageBox(HWND owner, std::string_view text, std::string_view caption,
                         uint32_t type) = 0;

  // --- input
  virtual void GetKeyboardState(uint8_t keys[256]) = 0;  // DIK scan codes
  virtual MouseState GetMouseState() = 0;  // movement since the last call
  virtual bool GetCursorPos(POINT* screen) = 0;
  virtual bool SetCursorPos(int x, int y) = 0;  // screen coordinates
  // The input method for a window: on for a text box while it has the focus
  // (text input runs, its candidates placed at the box), off for the main window.
  virtual void EnableIme(HWND hwnd, bool enabled) = 0;

  // --- the display
  virtual DisplayMode GetDesktopMode() = 0;  // the mode the display has now
  // Every mode the display offers, one entry per refresh rate.
  virtual std::vector<DisplayMode> GetDisplayModes() = 0;
  // Switches the display to width x height at the desktop's depth and refresh,
  // for the main window's full-screen play. False when refused (also where the
  // display server cannot switch modes); the display is then unchanged.
  virtual bool ChangeDisplayMode(int width, int height) = 0;
  // Back to the mode the display had before the first switch.
  virtual bool RestoreDisplayMode() = 0;

  // --- presentation of the game picture (any thread; drawn on the main thread)
  // Copies a rectangle of 32-bit pixels into the picture at `dest` (clipped to
  // the picture): `pixels` is the rectangle's top-left pixel, `pitch` bytes per row.
  virtual void UploadRect(const void* pixels, int pitch, const RECT& dest) = 0;
  // Shows the whole picture at `dest` in the window's client area: 1:1 when
  // it is 1024 x 600, else stretched with linear filtering; black around it.
  virtual void PresentPicture(HWND hwnd, const RECT& dest) = 0;
  // An overlay above the picture while it is shown: a 1024 x 600 picture of
  // its own, stretched over the whole client area (the AVI player's). The
  // upload takes the whole of it; the picture below is kept.
  virtual void UploadOverlay(const void* pixels, int pitch) = 0;
  virtual void ShowOverlay(bool shown) = 0;

  // --- the desktop
  // Hands an address or a file's full path to the desktop's opener
  // (xdg-open), started without a shell and not waited for. The caller
  // decides what may be opened. False when the opener could not be started.
  virtual bool OpenExternal(const std::string& target) = 0;
  // Starts the program file at `path` without a shell and without waiting,
  // with `folder` as its working folder and this program's environment less
  // QEL_GAME_DIR (the program finds its own game). False when it could not start.
  virtual bool StartProgram(const std::string& path, const std::string& folder) = 0;

  // --- sound (platform/audio.h): the device, opened at the first call; null
  // when there is none.
  virtual IAudio* Audio() { return nullptr; }
};

// The implementation in use; set once by the program's entry or by a test.
IPlatform& Get();
void Set(IPlatform* platform);

}  // namespace plat
