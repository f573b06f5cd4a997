// The platform the tests run on: a virtual clock, windows as plain state, a
// message queue, scripted input and recorded message boxes. Nothing reaches a
// display, a sound card or the real clock.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless_audio.h"
#include "platform/headless/wake_tracker.h"
#include "platform/platform.h"
#include "platform/press_latch.h"
#include "platform/system/event_hub.h"
#include "platform/text/text_entry.h"

namespace plat {

class HeadlessPlatform : public IPlatform, private WaitClock, private TextEntryHost {
 public:
  // Window geometry: a window with WS_CAPTION has a fixed frame on every side and
  // a caption on top; an attached menu adds the menu bar under the caption.
  static constexpr int kFrameX = 3;
  static constexpr int kFrameY = 3;
  static constexpr int kCaptionHeight = 19;
  static constexpr int kMenuHeight = 20;
  static constexpr uint32_t kStartTime = 0x1000;

  struct Box {
    HWND owner = nullptr;
    std::string text;     // Shift-JIS, as given
    std::string caption;  // Shift-JIS, as given
    uint32_t type = 0;
    int answer = 0;        // what the asker got back
    bool expected = false;
    // Asked for off the main thread: recorded when the main thread's next
    // PeekMessage showed it; the asker had the default answer at once.
    bool deferred = false;
  };

  HeadlessPlatform();
  ~HeadlessPlatform() override;

  // --- test controls: time. While sound plays, the clock moves in small
  // steps and the sound device mixes each (headless_audio.h).
  void Advance(uint32_t ms);  // any thread; wakes waiters whose time ran out
  // A move forward of up to kMixedJumpMs is mixed like Advance; a longer one
  // or a move back is a jump the sound device does not hear.
  void SetNow(uint32_t t);
  static constexpr uint32_t kMixedJumpMs = 10 * 60 * 1000;
  void SetTimerMinPeriod(uint32_t ms) { m_nMinPeriod = ms; }

  // --- test controls: input (scan codes as DirectInput numbers them). A press
  // released before a read still reads as down until the pump after one.
  void SetKey(uint8_t dik, bool down);
  void SetMouseButton(int index, bool down);  // 0 left, 1 right, 2 middle, 3
  void MoveMouse(int dx, int dy);             // also moves the cursor
  void Wheel(int dz);                         // WHEEL_DELTA units
  void SetCursor(int screenX, int screenY);
  void SetDesktopSize(int width, int height);

  // --- test controls: the user and the system
  void Close();                  // the close button: posts WM_CLOSE to the main window
  void Activate(bool active);    // the program comes to the front or goes to the back
  // The menu loop with WM_COMMAND posted inside it; false (no command) when
  // the main window has no menu bar or the item is grayed.
  bool ChooseMenu(uint32_t id);
  void AltRelease();             // WM_SYSKEYUP with VK_MENU
  // Runs `action` on the main thread at the first PeekMessage once Now() >= time.
  void At(uint32_t time, std::function<void()> action);
  // Runs at every PeekMessage, before a message is taken.
  void OnPeek(std::function<void()> action) { m_OnPeek = std::move(action); }
  // Runs at every PresentPicture, before the picture is taken.
  void OnPresent(std::function<void()> action) { m_OnPresent = std::move(action); }

  // --- test controls: message boxes
  // Answers the next box shown, in order. A deferred box uses up its expected
  // answer, but its asker already had the default one.
  void ExpectBox(int answer);
  std::vector<Box> Boxes() const;
  size_t PendingExpectedBoxes() const;
  // Called (on the main thread) for every box no test expected.
  void OnUnexpectedBox(std::function<void(const Box&)> handler);
  size_t DeferredBoxes() const;  // handed over and not yet shown
  // Forgets every box recorded, expected or handed over, as a new platform
  // has none: for a caller that runs many cases on one platform.
  void ForgetBoxes();

  // --- test controls: typing (headless_text_entry.cpp). A key goes to the
  // window with the focus (else the active one) as WM_KEYDOWN or WM_KEYUP,
  // WM_SYSKEYDOWN or WM_SYSKEYUP while Alt is held, and into the key state
  // when `dik` is not 0. While the focused text box composes, the input
  // method takes a press: neither the state nor the box hears of it.
  void KeyDown(uint8_t vk, uint8_t dik = 0);
  void KeyUp(uint8_t vk, uint8_t dik = 0);
  // Text typed into the focused text box while its input method is on (false,
  // nothing happens, without one). Compose gives the composition now, which
  // needs the box's input method open (empty cancels it; cursor in
  // characters, -1 at the end); Commit the text chosen or typed.
  bool Compose(std::u8string_view utf8, int cursor = -1);
  bool Commit(std::u8string_view utf8);
  void SetClipboard(std::u8string_view utf8);
  std::string Clipboard() const;  // UTF-8
  // Without an input method text boxes cannot open one.
  void SetInputMethod(bool present) { m_bInputMethod = present; }
  std::shared_ptr<const TextEntry> TextEntryOf(HWND hwnd) const;

  // --- what tests inspect
  HWND MainWindow() const;  // the first window created that still exists
  std::string WindowTitle(HWND hwnd) const;  // Shift-JIS
  bool IsTopmost(HWND hwnd) const;
  bool ImeEnabled(HWND hwnd) const;
  size_t QueuedMessages() const;
  // Threads blocked in a wait that neither an event nor the clock has ended.
  int WaitingThreads() const { return m_Events.Waiters(); }
  // The sound device, opened by the first Audio(); null before.
  HeadlessAudio* AudioDevice() const { return m_pAudioDevice.load(); }
  // While refused, Audio() answers null, as where no sound device can be opened.
  void RefuseSoundDevice(bool refuse) { m_bRefuseSound.store(refuse); }
  // Moves of the clock that went on without a thread woken on the clock,
  // which took longer than kSettleLimitMs of real time (blocked elsewhere).
  uint32_t ClockStalls() const { return m_nClockStalls.load(); }
  static constexpr uint32_t kSettleLimitMs = HeadlessAudio::kSettleLimitMs;
  int QuitCode() const { return m_nQuitCode; }  // -1 until PostQuitMessage

  // --- IPlatform
  uint32_t Now() override { return m_nNow.load(); }
  void Sleep(uint32_t ms) override;
  // Advances the clock by `ms`, or only up to the first scripted action due
  // sooner (the input that would have woken the program); not at all while a
  // message waits.
  void WaitForEvents(uint32_t ms) override;
  uint32_t TimerMinPeriod() override { return m_nMinPeriod; }
  std::unique_ptr<IEvent> CreateEvent(bool manualReset, bool initialState) override;
  int WaitAny(IEvent* const* events, int count, uint32_t timeoutMs) override;
  int WaitAnyOnClock(IEvent* const* events, int count, uint32_t timeoutMs) override;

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

  void SetMenu(HWND hwnd, const Menu* menu) override;
  bool HasMenu(HWND hwnd) override;
  void EnableMenuItem(HWND hwnd, uint32_t id, bool enabled) override;
  bool IsMenuItemEnabled(HWND hwnd, uint32_t id) override;
  void DrawMenuBar(HWND hwnd) override;

  bool PostMessage(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) override;
  LRESULT SendMessage(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) override;
  bool PeekMessage(Message* out) override;
  LRESULT DispatchMessage(const Message& msg) override;
  LRESULT DefWindowProc(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) override;
  void PostQuitMessage(int code) override;

  bool OnMainThread() const override { return std::this_thread::get_id() == m_MainThread; }
  int MessageBox(HWND owner, std::string_view text, std::string_view caption,
                 uint32_t type) override;

  void GetKeyboardState(uint8_t keys[256]) override;
  MouseState GetMouseState() override;
  bool GetCursorPos(POINT* screen) override;
  bool SetCursorPos(int x, int y) override;
  void EnableIme(HWND hwnd, bool enabled) override;

 private:
  struct Window {
    WindowDesc desc;
    Menu menu;
    bool hasMenu = false;
    std::map<uint32_t, bool> disabled;  // menu ids switched off
    uint32_t style = 0;
    RECT rect;  // outer, screen coordinates
    bool visible = false;
    bool iconic = false;
    bool topmost = false;
    bool ime = true;
    bool paintPending = false;
    bool destroying = false;
    void* userData = nullptr;
    std::shared_ptr<TextEntry> textEntry;  // a child of class "edit"
  };

  // WaitClock
  void WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
               uint32_t ms) override;

  Window* Find(HWND hwnd);  // m_Mutex held
  const Window* Find(HWND hwnd) const;
  // fn(window) under the lock, or the fallback for a window that does not exist.
  template <typename R, typename Fn>
  R Query(HWND hwnd, R fallback, Fn fn) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Window* w = Find(hwnd);
    return w != nullptr ? fn(*w) : fallback;
  }
  template <typename Fn>
  bool Change(HWND hwnd, Fn fn) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    Window* w = Find(hwnd);
    if (w != nullptr) fn(*w);
    return w != nullptr;
  }
  bool MovePoint(HWND hwnd, POINT* p, int sign);
  WindowProc ProcOf(HWND hwnd);
  RECT ClientRectOnScreen(const Window& w) const;
  void ActivateWindow(HWND hwnd);
  void Deactivate();
  void RunDueActions();
  int ShowBox(Box box);  // records it on the main thread; the answer
  void ShowDeferredBoxes();

  // Children (headless_text_entry.cpp).
  bool IsChild(HWND hwnd) const;
  bool ShowChild(HWND hwnd, int command);
  // Before a window goes: the focus in it goes to its parent, its children go.
  void LeaveFamily(HWND hwnd);
  std::shared_ptr<TextEntry> TextEntryFor(HWND hwnd) const;
  std::shared_ptr<TextEntry> ImeTarget() const;  // the focused box with its input method on
  void PostKey(uint8_t vk, uint8_t dik, bool up);
  bool ShiftHeld() override;
  bool CtrlHeld() override;
  std::string ClipboardText() override { return Clipboard(); }
  void SetClipboardText(const std::string& utf8) override;
  bool HasInputMethod() override { return m_bInputMethod; }

  mutable std::mutex m_Mutex;  // everything below; never held while a procedure runs
  std::map<HWND, std::unique_ptr<Window>> m_Windows;
  uintptr_t m_nNextHandle = 0x10;
  std::vector<HWND> m_Order;  // creation order
  std::deque<Message> m_Queue;
  bool m_bQuitPosted = false;
  std::atomic<int> m_nQuitCode{-1};
  HWND m_hActive = nullptr;
  HWND m_hFocus = nullptr;
  bool m_bAppInFront = true;

  uint8_t m_Keys[256] = {};
  MouseState m_Mouse;
  PressLatch<256> m_KeyTaps;  // presses released before a read saw them
  PressLatch<4> m_ButtonTaps;
  POINT m_Cursor;
  int m_nDesktopW = 1920;
  int m_nDesktopH = 1080;

  const std::thread::id m_MainThread = std::this_thread::get_id();
  std::vector<Box> m_Boxes;
  std::deque<int> m_ExpectedBoxes;
  std::vector<Box> m_DeferredBoxes;
  std::function<void(const Box&)> m_OnUnexpectedBox;

  std::multimap<uint32_t, std::function<void()>> m_Actions;  // by virtual time
  std::function<void()> m_OnPeek;
  std::string m_Clipboard;  // under m_Mutex
  std::atomic<bool> m_bInputMethod{true};
  std::function<void()> m_OnPresent;  // called on the presenting thread

  std::atomic<uint32_t> m_nNow{kStartTime};
  std::atomic<uint32_t> m_nMinPeriod{1};
  std::atomic<uint32_t> m_nClockStalls{0};
  std::atomic<bool> m_bRefuseSound{false};
  EventHub m_Events;  // after the clock: its waiters read it
  WakeTracker m_Wakes{m_Events, [this] { return m_nNow.load(); }};
  std::once_flag m_AudioOnce;
  std::unique_ptr<HeadlessAudio> m_pAudio;
  std::atomic<HeadlessAudio*> m_pAudioDevice{nullptr};  // m_pAudio once it exists

  // --- the display and the presented picture (headless_display.cpp)
 public:
  struct ModeChange {
    int width = 0;  // 0 for a restore
    int height = 0;
    bool ok = false;
  };
  // The list GetDisplayModes answers (empty: the desktop's mode alone).
  void SetDisplayModes(std::vector<DisplayMode> modes);
  void SetDesktopDepth(int bits, int refresh);
  // Mode switches fail from now on, as where the display server cannot switch.
  void RefuseModeChanges(bool refuse);
  std::vector<ModeChange> ModeChanges() const;
  // The client area as last presented (0x00RRGGBB, black where the picture is
  // not; the stretch samples the nearest pixel), and how often it was presented.
  std::vector<uint32_t> CapturedFrame(int* width, int* height) const;
  // A digest of that frame, read where it lies: frames of a size that differ
  // in one pixel never share one, frames that differ more by a chance of one
  // in 2^64.
  uint64_t CapturedFrameDigest(int* width, int* height) const;
  // Moves at every present that may have changed the captured frame: a frame
  // taken at the count an earlier one was taken at is that frame.
  uint64_t FrameSerial() const;
  int PresentCount() const;
  RECT PresentedRect() const;  // the last destination

  DisplayMode GetDesktopMode() override;
  std::vector<DisplayMode> GetDisplayModes() override;
  bool ChangeDisplayMode(int width, int height) override;
  bool RestoreDisplayMode() override;
  void UploadRect(const void* pixels, int pitch, const RECT& dest) override;
  void PresentPicture(HWND hwnd, const RECT& dest) override;
  // The captured frame has the overlay, while shown, over its whole client area.
  void UploadOverlay(const void* pixels, int pitch) override;
  void ShowOverlay(bool shown) override;

  // --- the desktop (headless_desktop.cpp): requests are recorded, nothing starts.
  bool OpenExternal(const std::string& target) override;
  std::vector<std::string> ExternalOpens() const;  // every target asked for, in order
  bool StartProgram(const std::string& path, const std::string& folder) override;
  struct StartedProgram {
    std::string path, folder;
  };
  std::vector<StartedProgram> StartedPrograms() const;  // every start, in order
  // Runs at each start, on the caller's thread, before it is recorded.
  std::function<void(const StartedProgram&)> m_OnStartProgram;
  // Starts are recorded and fail, as for a program that cannot be run.
  bool m_bStartProgramFails = false;

  IAudio* Audio() override;

 private:
  mutable std::mutex m_DesktopMutex;  // m_ExternalOpens, m_StartedPrograms
  std::vector<std::string> m_ExternalOpens;
  std::vector<StartedProgram> m_StartedPrograms;
  mutable std::mutex m_DisplayMutex;  // the fields below; taken after m_Mutex, never before
  std::vector<DisplayMode> m_DisplayModes;
  int m_nDesktopBits = 32;
  int m_nDesktopRefresh = 60;
  bool m_bRefuseModes = false;
  bool m_bModeSaved = false;
  int m_nSavedW = 0;
  int m_nSavedH = 0;
  std::vector<ModeChange> m_ModeChanges;
  std::vector<uint32_t> m_Picture = std::vector<uint32_t>(kPictureWidth * kPictureHeight, 0);
  std::vector<uint32_t> m_Frame;
  std::vector<uint32_t> m_Overlay = std::vector<uint32_t>(kPictureWidth * kPictureHeight, 0);
  bool m_bOverlayShown = false;
  bool m_bFrameStale = true;  // the picture, the overlay or its showing changed since the frame was made
  uint64_t m_nFrameSerial = 0;
  int m_nFrameW = 0;
  int m_nFrameH = 0;
  int m_nPresents = 0;
  RECT m_rcPresented;
};

}  // namespace plat
