// The platform of the program: SDL2 for the window, its events, the keyboard
// and the mouse; the menu bar drawn by us; the real monotonic clock.
//
// Geometry as the engine counts it: the outer rectangle is the SDL window plus
// the decorations the window manager reports (none for a style without
// WS_CAPTION, none where the driver does not know them); the SDL window holds
// the menu bar strip (MenuBar::kHeight rows, when a menu is attached) above
// the client area.
#pragma once
#include <atomic>
#include <bitset>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/event_hub.h"
#include "platform/platform.h"
#include "platform/press_latch.h"
#include "platform/sdl/end_signals.h"
#include "platform/sdl/menu_bar.h"
#include "platform/sdl/picture_frame.h"
#include "platform/sdl/text_entry_box.h"

union SDL_Event;
struct SDL_Rect;
struct SDL_Window;

namespace plat {

class SdlAudio;

class SdlPlatform final : public IPlatform {
 public:
  SdlPlatform();  // initialises SDL's video and events
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // False when SDL's video could not start: no window can be made.
  bool VideoReady() const { return m_bVideo; }
  // True on drivers without a screen or window manager (offscreen, dummy):
  // boxes answer themselves and a shown window counts as active.
  bool Unattended() const { return m_bUnattended; }

  // Draws the window as it is now and reads it back, 0xAARRGGBB rows of the
  // SDL window (menu bar strip included). For tests.
  bool CaptureWindow(HWND hwnd, std::vector<uint32_t>* pixels, int* width, int* height);

  // --- time
  uint32_t Now() override;
  void Sleep(uint32_t ms) override;
  void WaitForEvents(uint32_t ms) override;
  uint32_t TimerMinPeriod() override { return 1; }
  std::unique_ptr<IEvent> CreateEvent(bool manualReset, bool initialState) override;
  int WaitAny(IEvent* const* events, int count, uint32_t timeoutMs) override;

  // --- windows
  HWND CreateWindow(const WindowDesc& desc) override;
  bool DestroyWindow(HWND hwnd) override;
  void SetWindowUserData(HWND hwnd, void* data) override;
  void* GetWindowUserData(HWND hwnd) override;
  bool ShowWindow(HWND hwnd, int command) override;
  bool IsWindowVisible(HWND hwnd) override;
  bool IsIconic(HWND hwnd) override;
  uint32_t GetWindowStyle(HWND hwnd) override;
  void SetWindowStyle(HWND hwnd, uint32_t style) override;
  bool SetWindowPos(HWND hwnd, bool topmost, int x, int y, int cx, int cy) override;
  bool SetWindowTopmost(HWND hwnd, bool topmost) override;
  bool GetClientRect(HWND hwnd, RECT* out) override;
  bool GetWindowRect(HWND hwnd, RECT* out) override;
  bool ClientToScreen(HWND hwnd, POINT* p) override;
  bool ScreenToClient(HWND hwnd, POINT* p) override;
  RECT AdjustWindowRect(const RECT& client, uint32_t style, bool withMenu) override;
  int GetSystemMetric(Metric which) override;
  bool SetForegroundWindow(HWND hwnd) override;
  HWND SetFocus(HWND hwnd) override;
  HWND GetFocus() override;
  HWND GetActiveWindow() override;
  void InvalidateRect(HWND hwnd) override;
  void SetWindowTitle(HWND hwnd, std::string_view titleSjis) override;

  // --- the menu bar
  void SetMenu(HWND hwnd, const Menu* menu) override;
  bool HasMenu(HWND hwnd) override;
  void EnableMenuItem(HWND hwnd, uint32_t id, bool enabled) override;
  bool IsMenuItemEnabled(HWND hwnd, uint32_t id) override;
  void DrawMenuBar(HWND hwnd) override;

  // --- messages
  bool PostMessage(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) override;
  LRESULT SendMessage(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) override;
  bool PeekMessage(Message* out) override;
  LRESULT DispatchMessage(const Message& msg) override;
  LRESULT DefWindowProc(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) override;
  void PostQuitMessage(int code) override;

  bool OnMainThread() const override { return std::this_thread::get_id() == m_MainThread; }
  int MessageBox(HWND owner, std::string_view text, std::string_view caption,
                 uint32_t type) override;

  // --- input
  void GetKeyboardState(uint8_t keys[256]) override;
  MouseState GetMouseState() override;
  bool GetCursorPos(POINT* screen) override;
  bool SetCursorPos(int x, int y) override;
  void EnableIme(HWND hwnd, bool enabled) override;

  // --- the display and the picture (sdl_display.cpp)
  DisplayMode GetDesktopMode() override;
  std::vector<DisplayMode> GetDisplayModes() override;
  bool ChangeDisplayMode(int width, int height) override;
  bool RestoreDisplayMode() override;
  void UploadRect(const void* pixels, int pitch, const RECT& dest) override;
  void PresentPicture(HWND hwnd, const RECT& dest) override;
  void UploadOverlay(const void* pixels, int pitch) override;
  void ShowOverlay(bool shown) override;

  bool OpenExternal(const std::string& target) override;  // open_external.cpp
  bool StartProgram(const std::string& path, const std::string& folder) override;  // start_program.cpp

  IAudio* Audio() override;  // opened at the first call, any thread

 private:
  struct Window;
  struct Borders {
    int left = 0, top = 0, right = 0, bottom = 0;
  };

  // A box another thread asked for, waiting for the main thread's next pump.
  struct DeferredBox {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    uint32_t type = 0;
  };

  Window* Live(HWND hwnd);  // the window of a live handle; main thread
  void ShowDeferredBoxes();  // main thread
  // A box of ours on the main thread; see m_bFocusWithOwnBox.
  int ShowOwnBox(HWND owner, std::string_view text, std::string_view caption, uint32_t type);
  Borders BordersFor(uint32_t style) const;  // m_Mutex held
  int MenuStrip() const;                     // m_Mutex held
  void Post(uint32_t msg, WPARAM w, LPARAM l);  // to the live window
  void Enqueue(const Message& m);                // m_Mutex held
  uint32_t MouseKeyFlags() const;                // MK_ bits; m_Mutex held
  void PostMenuResult(const MenuBar::Result& r);

  // Event translation, main thread.
  void PumpSdlEvents();
  void TranslateQueued();  // what SDL holds now
  void Translate(const SDL_Event& e);
  void OnWindowEvent(const SDL_Event& e);
  void OnKey(const SDL_Event& e);
  void OnMouseButton(const SDL_Event& e);
  void OnMouseMotion(const SDL_Event& e);
  void OnMouseWheel(const SDL_Event& e);
  void Activate(bool active);
  void RefreshGeometry();
  void PlaceInWindow(Window* w, int x, int y, int cx, int cy);  // as a window on the desktop
  void Resized(Window* w);
  // Full screen as the window system has it, for the main window.
  bool IsFullScreenPlace(int x, int y, int cx, int cy, SDL_Rect* display);
  void EnterFullScreen(Window* w, const SDL_Rect& display);
  void LeaveFullScreen(Window* w);
  void RefreshCursor();
  void ApplyPendingWarp();
  void WarpNow(int x, int y);
  void Relayout();
  void RedrawIfNeeded();
  void Redraw();  // the window is drawn again at the next pump
  bool HasWork();  // something for the next pump to do at once; main thread
  // Ends a wait of the main thread in WaitForEvents; any thread.
  void WakeMain();
  void EndOnRequest();  // the system asked the program to end
  void EndWithoutDisplay();  // the display connection is gone
  SDL_Window* LiveSdlWindow();  // the window's SDL window, or nullptr; main thread
  int DisplayIndex();
  bool CanSwitchModes() const;

  // The window's text boxes (text_entry_box.cpp).
  HWND CreateTextBox(const WindowDesc& desc);
  bool DestroyTextBox(TextBox* box);
  void DestroyTextBoxes();  // with the window
  bool ShowTextBox(TextBox* box, int command);
  TextBox* FocusedBox();  // the box with the focus, when it takes input
  HWND KeyTarget();       // where key messages go; m_Mutex held
  bool ImeComposing();    // the focused box shows a composition
  void PlaceTextInput(const TextBox& box);
  bool TranslateText(const SDL_Event& e);  // true for SDL's text events
  RECT BoxOnScreen(const TextBox& box) const;  // m_Mutex held

  bool m_bVideo = false;
  bool m_bUnattended = false;
  bool m_bSoftwareRenderer = false;
  uint32_t m_nWakeEvent = 0;  // SDL's event type of WakeMain, 0 when none could be registered
  std::atomic<bool> m_bWakePosted{false};  // one wake is in SDL's queue
  bool m_bEndRequested = false;  // by a signal; main thread
  std::atomic<bool> m_bSignalled{false};  // by the signal watcher, for the main thread
  std::thread::id m_MainThread;
  EventHub m_Events{SteadyWaitClock()};

  // Owned by the main thread.
  std::unique_ptr<Window> m_pWindow;
  // A box of ours just closed: the loss of focus to it, which waits in SDL's
  // queue until the next pump, is no switch to another program.
  bool m_bFocusWithOwnBox = false;
  uintptr_t m_nNextHandle = 0x100;
  HWND m_hFocus = nullptr;
  // Added, removed and moved under m_Mutex: other threads ask for box handles
  // and geometry.
  TextBoxes m_Boxes{&m_hFocus};
  // Alt or F10 went down, and no other key, no button and no close request since.
  bool m_bMenuKeyArmed = false;
  // Alt or F10 went up alone with no bar to open: a bar that the handlers of
  // its key-up attach opens when the key-up reaches the default handling.
  bool m_bMenuKeyUnanswered = false;
  uint32_t m_nMenuButtons = 0;   // buttons whose press went to the menu
  bool m_bGlobalMouse = false;   // the driver knows where the cursor is outside the window
  bool m_bMouseInside = false;
  uint32_t m_nLastGlobalPoll = 0;

  // Shared with other threads, under m_Mutex (the cursor thread converts
  // coordinates). Only the main thread writes them, so it may read them bare.
  mutable std::mutex m_Mutex;
  std::deque<Message> m_Queue;
  std::vector<DeferredBox> m_DeferredBoxes;
  HWND m_hWindow = nullptr;  // the live window
  int m_nX = 0, m_nY = 0;    // the SDL window's origin on the screen
  int m_nW = 0, m_nH = 0;    // the SDL window's size
  uint32_t m_nStyle = 0;
  bool m_bMenu = false;
  Borders m_Borders;
  POINT m_Cursor;  // screen coordinates
  bool m_bWarpPending = false;  // asked for by another thread
  bool m_bWarpEcho = false;     // the motion a warp causes is no movement
  POINT m_Warp;
  MouseState m_Mouse;           // movement since the last GetMouseState
  uint32_t m_nGameButtons = 0;  // buttons down that the game may see (bit 0 left)
  uint8_t m_Keys[256] = {};     // by DirectInput scan code
  PressLatch<256> m_KeyTaps;    // presses the engine has not read yet, by scan code
  std::bitset<256> m_MenuKeys;  // keys whose press went to the menu, until their release
  PressLatch<4> m_ButtonTaps;   // the same for the game's buttons
  bool m_bMenuOpen = false;

  std::atomic<bool> m_bActive{false};

  // The picture outlives the window: other threads may hand frames over at any time.
  PictureFrame m_Picture;
  PictureFrame m_Cover;
  bool m_bModeChanged = false;  // the display runs in a mode of ours (main thread)

  std::once_flag m_AudioOnce;
  std::unique_ptr<SdlAudio> m_pAudio;  // closed before SDL ends
  std::unique_ptr<EndSignals> m_pEndSignals;  // ended first
};

}  // namespace plat
