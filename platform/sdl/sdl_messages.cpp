// The messages: a queue any thread posts to, sends to a window's procedure,
// the main thread's take (which pumps the window system first) and dispatch,
// and the default handling of what the procedures leave to it.
#include <memory>

#include "platform/sdl/sdl_window.h"

namespace plat {

void SdlPlatform::Enqueue(const Message& m) {
  // The newest position is all a mouse move says, as Windows keeps it.
  if (m.message == WM_MOUSEMOVE && !m_Queue.empty() && m_Queue.back().message == WM_MOUSEMOVE &&
      m_Queue.back().hwnd == m.hwnd) {
    m_Queue.back() = m;
    return;
  }
  m_Queue.push_back(m);
}

void SdlPlatform::Post(uint32_t msg, WPARAM w, LPARAM l) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_hWindow != nullptr) Enqueue(Message{m_hWindow, msg, w, l});
}

bool SdlPlatform::PostMessage(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (hwnd != nullptr && hwnd != m_hWindow && !m_Boxes.Has(hwnd)) return false;
    Enqueue(Message{hwnd, msg, w, l});
  }
  if (!OnMainThread()) WakeMain();
  return true;
}

LRESULT SdlPlatform::SendMessage(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  if (TextBox* box = m_Boxes.Find(hwnd)) {
    const WindowProc proc = box->proc;
    return proc != nullptr ? proc(hwnd, msg, w, l) : DefWindowProc(hwnd, msg, w, l);
  }
  Window* win = Live(hwnd);
  if (win == nullptr) return 0;
  return win->proc != nullptr ? win->proc(hwnd, msg, w, l) : DefWindowProc(hwnd, msg, w, l);
}

bool SdlPlatform::PeekMessage(Message* out) {
  if (OnMainThread()) {
    ApplyPendingWarp();
    PumpSdlEvents();
    EndOnRequest();
    RefreshCursor();
    RedrawIfNeeded();
    ShowDeferredBoxes();
  }
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    while (!m_Queue.empty()) {
      Message m = m_Queue.front();
      m_Queue.pop_front();
      if (m.hwnd == nullptr || m.hwnd == m_hWindow || m_Boxes.Has(m.hwnd)) {
        *out = m;
        return true;
      }
    }
  }
  // WM_PAINT comes when nothing else waits. It is taken as handled when handed
  // out, so a hook that paints without DefWindowProc does not get it again.
  Window* w = m_pWindow.get();
  if (w != nullptr && w->paintPending && w->visible && OnMainThread()) {
    w->paintPending = false;
    *out = Message{w->handle, WM_PAINT, 0, 0};
    return true;
  }
  return false;
}

LRESULT SdlPlatform::DispatchMessage(const Message& msg) {
  if (msg.hwnd == nullptr) return 0;
  const LRESULT result = SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  // The system restored the window before it told us: once the handlers have
  // heard SC_RESTORE, even ones that kept it from DefWindowProc, the window is
  // restored unless they minimised it again.
  Window* w = Live(msg.hwnd);
  if (w != nullptr && w->restoring && msg.message == WM_SYSCOMMAND &&
      (msg.wParam & 0xFFF0) == SC_RESTORE) {
    w->restoring = false;
    w->iconic = false;
  }
  return result;
}

LRESULT SdlPlatform::DefWindowProc(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  if (TextBox* box = m_Boxes.Find(hwnd)) {
    const std::shared_ptr<TextEntry> entry = box->entry;  // the box may go meanwhile
    return entry->Proc(msg, w, l);
  }
  switch (msg) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT:
      if (Window* win = Live(hwnd)) win->paintPending = false;
      return 0;
    case WM_SYSKEYUP:
      MenuKeyDefault(hwnd, w);
      return 0;
    case WM_SYSCOMMAND:
      if ((w & 0xFFF0) == SC_CLOSE) return SendMessage(hwnd, WM_CLOSE, 0, 0);
      if ((w & 0xFFF0) == SC_RESTORE && IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
      return 0;
    default:
      return 0;
  }
}

void SdlPlatform::PostQuitMessage(int code) {
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    Enqueue(Message{nullptr, WM_QUIT, static_cast<WPARAM>(code), 0});
  }
  if (!OnMainThread()) WakeMain();
}

}  // namespace plat
