// The message queue, the scripted actions run at each take, dispatch and the
// default handling.
#include "platform/headless/headless_platform.h"

namespace plat {

bool HeadlessPlatform::PostMessage(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  // A null handle is a thread message and is always queued; a handle that names no window is
  // refused.
  if (hwnd != nullptr && Find(hwnd) == nullptr) return false;
  m_Queue.push_back(Message{hwnd, msg, w, l});
  return true;
}

LRESULT HeadlessPlatform::SendMessage(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  // The procedure is looked up under the lock and called without it, so a handler may send or post
  // more; an unknown window answers 0.
  WindowProc proc = ProcOf(hwnd);
  return proc != nullptr ? proc(hwnd, msg, w, l) : 0;
}

void HeadlessPlatform::RunDueActions() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const uint32_t now = m_nNow.load();
    for (auto it = m_Actions.begin(); it != m_Actions.end();) {
      // The signed difference keeps due times right when the 32-bit clock wraps: at now 5, an
      // action set for 0xFFFFFFF0 is 21 ms late and runs.
      if (static_cast<int32_t>(now - it->first) >= 0) {
        due.push_back(std::move(it->second));
        it = m_Actions.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Actions run with the lock released, so they may post messages or schedule more; what they
  // schedule waits for the next call.
  for (auto& action : due) action();
}

bool HeadlessPlatform::PeekMessage(Message* out) {
  if (out == nullptr) return false;
  // Boxes raised off the main thread are shown here, at the main thread's next take.
  if (OnMainThread()) ShowDeferredBoxes();
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_KeyTaps.Pump();
    m_ButtonTaps.Pump();
  }
  RunDueActions();
  if (m_OnPeek) m_OnPeek();
  std::lock_guard<std::mutex> lock(m_Mutex);
  // Windows' order: posted messages, then the quit request, then paints.
  if (!m_Queue.empty()) {
    *out = m_Queue.front();
    m_Queue.pop_front();
    return true;
  }
  if (m_bQuitPosted) {
    m_bQuitPosted = false;
    *out = Message{nullptr, WM_QUIT, static_cast<WPARAM>(m_nQuitCode.load()), 0};
    return true;
  }
  for (HWND hwnd : m_Order) {
    Window* w = Find(hwnd);
    if (w->paintPending) {
      w->paintPending = false;
      *out = Message{hwnd, WM_PAINT, 0, 0};
      return true;
    }
  }
  return false;
}

LRESULT HeadlessPlatform::DispatchMessage(const Message& msg) {
  return msg.hwnd != nullptr ? SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam) : 0;
}

LRESULT HeadlessPlatform::DefWindowProc(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  // A text-entry window's own procedure handles every message instead of the defaults below.
  if (std::shared_ptr<TextEntry> box = TextEntryFor(hwnd)) return box->Proc(msg, w, l);
  switch (msg) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are masked off before matching.
      switch (w & 0xFFF0) {
        case SC_CLOSE: return SendMessage(hwnd, WM_CLOSE, 0, 0);
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
      }
      return 0;
  }
  return 0;
}

void HeadlessPlatform::PostQuitMessage(int code) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_bQuitPosted = true;
  m_nQuitCode = code;
}

size_t HeadlessPlatform::QueuedMessages() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Queue.size();
}

}  // namespace plat
