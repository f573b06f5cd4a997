// Child windows and the text boxes among them; typing into them.
#include <algorithm>
#include <vector>

#include "platform/headless/headless_platform.h"

namespace plat {

namespace {

// Scan codes, as DirectInput numbers them, for the left and right Shift, Ctrl and Alt keys. They
// index m_Keys, so a key counts as held only while its entry there is nonzero.
enum : uint8_t { kDikLShift = 0x2A, kDikRShift = 0x36, kDikLCtrl = 0x1D, kDikRCtrl = 0x9D,
                 kDikLAlt = 0x38, kDikRAlt = 0xB8 };

// The UTF-8 bytes are carried over unchanged into a std::string; no conversion happens here.
std::string Bytes(std::u8string_view utf8) {
  return std::string(reinterpret_cast<const char*>(utf8.data()), utf8.size());
}

}  // namespace

// A window is a child when it has a parent. An unknown handle answers false, so ShowWindow takes
// the top-level path and then fails its own lookup.
bool HeadlessPlatform::IsChild(HWND hwnd) const {
  return Query(hwnd, false, [](const Window& w) { return w.desc.parent != nullptr; });
}

std::shared_ptr<TextEntry> HeadlessPlatform::TextEntryFor(HWND hwnd) const {
  return Query(hwnd, std::shared_ptr<TextEntry>(), [](const Window& w) { return w.textEntry; });
}

std::shared_ptr<const TextEntry> HeadlessPlatform::TextEntryOf(HWND hwnd) const {
  return TextEntryFor(hwnd);
}

// A child is shown without being activated; hidden with the focus, it gives
// the focus to its parent.
bool HeadlessPlatform::ShowChild(HWND hwnd, int command) {
  bool was = false;
  HWND parent = nullptr;
  Change(hwnd, [&](Window& w) {
    was = w.visible;
    w.visible = command != SW_HIDE;
    w.paintPending = true;
    parent = w.desc.parent;
  });
  // Runs after Change has released the lock. A child hidden while something else holds the focus
  // leaves the focus where it is.
  if (command == SW_HIDE && GetFocus() == hwnd) SetFocus(parent);
  return was;
}

// Only direct children are gathered. Each child's own DestroyWindow calls LeaveFamily again, so
// grandchildren go before their parent.
void HeadlessPlatform::LeaveFamily(HWND hwnd) {
  HWND parent = nullptr;
  std::vector<HWND> children;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (const Window* w = Find(hwnd)) parent = w->desc.parent;
    // Find cannot return null here: CreateWindow and DestroyWindow add and remove a handle in
    // m_Windows and m_Order under one lock.
    for (HWND h : m_Order)
      if (Find(h)->desc.parent == hwnd) children.push_back(h);
  }
  // A focused top-level window keeps m_hFocus until DestroyWindow clears it.
  if (parent != nullptr && GetFocus() == hwnd) SetFocus(parent);
  for (HWND child : children) DestroyWindow(child);
}

// The result is null when nothing has the focus, when the focused window is not a text box, when
// its IME is disabled, or while the program is in the back.
std::shared_ptr<TextEntry> HeadlessPlatform::ImeTarget() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  const Window* w = Find(m_hFocus);
  return w != nullptr && w->ime && m_bAppInFront ? w->textEntry : nullptr;
}

void HeadlessPlatform::PostKey(uint8_t vk, uint8_t dik, bool up) {
  HWND target;
  bool alt;
  bool wasDown;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // This is read before the write, so a second KeyDown of a held key sets the previous-state
    // bit, as auto-repeat does.
    wasDown = dik != 0 && m_Keys[dik] != 0;
    if (dik != 0) m_Keys[dik] = up ? 0 : 0x80;
    // Pressing Alt itself (VK_MENU) is a system key even with dik 0, when no scan-code state
    // records it.
    alt = (m_Keys[kDikLAlt] | m_Keys[kDikRAlt]) != 0 || vk == VK_MENU;
    // With neither a focused nor an active window, the key state still changes but no message is
    // posted.
    target = m_hFocus != nullptr ? m_hFocus : m_hActive;
  }
  if (target == nullptr) return;
  const uint32_t msg = up ? (alt ? WM_SYSKEYUP : WM_KEYUP) : (alt ? WM_SYSKEYDOWN : WM_KEYDOWN);
  // Repeat count 1, the scan code, the previous state and the transition.
  const uint32_t data = 1u | (static_cast<uint32_t>(dik & 0x7F) << 16) |
                        (up || wasDown ? 1u << 30 : 0) | (up ? 1u << 31 : 0);
  PostMessage(target, msg, vk, static_cast<LPARAM>(data));
}

void HeadlessPlatform::KeyDown(uint8_t vk, uint8_t dik) {
  if (std::shared_ptr<TextEntry> box = ImeTarget(); box != nullptr && box->Composing()) return;
  PostKey(vk, dik, false);
}

// Releases are never swallowed by a composition, so a key pressed before composing began still
// comes up.
void HeadlessPlatform::KeyUp(uint8_t vk, uint8_t dik) { PostKey(vk, dik, true); }

bool HeadlessPlatform::Compose(std::u8string_view utf8, int cursor) {
  // Text comes in while text input runs; compositions only from an input method that is open.
  std::shared_ptr<TextEntry> box = ImeTarget();
  if (box == nullptr || !box->ImeOpen()) return false;
  box->Compose(Bytes(utf8), cursor);
  return true;
}

bool HeadlessPlatform::Commit(std::u8string_view utf8) {
  std::shared_ptr<TextEntry> box = ImeTarget();
  // Unlike Compose, Commit needs only a focused box with its IME enabled, not an open input
  // method.
  if (box != nullptr) box->Commit(Bytes(utf8));
  return box != nullptr;
}

void HeadlessPlatform::SetClipboard(std::u8string_view utf8) { SetClipboardText(Bytes(utf8)); }

void HeadlessPlatform::SetClipboardText(const std::string& utf8) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Clipboard = utf8;
}

std::string HeadlessPlatform::Clipboard() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Clipboard;
}

bool HeadlessPlatform::ShiftHeld() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return (m_Keys[kDikLShift] | m_Keys[kDikRShift]) != 0;
}

bool HeadlessPlatform::CtrlHeld() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return (m_Keys[kDikLCtrl] | m_Keys[kDikRCtrl]) != 0;
}

}  // namespace plat
