/*
 * Builds the comment box on CChildWnd: Create makes a hidden edit control, gives it a bold face
 * and attaches an input method to its handle. WindowProc sends Tab, Return and system keys to the
 * parent, switches the input method with the focus and offers every remaining message to it before
 * the control's own procedure. The free helpers read and write the text and selection by sending
 * edit messages to the box's handle.
 */
#include "frame/child_edit_window.h"

#include <algorithm>
#include <new>

#include "frame/error_box.h"
#include "frame/sjis_text.h"
#include "platform/platform.h"

namespace {

// A box that cannot take the focus must not stop the program.
constexpr int kFocusTries = 10;

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

// Releases the input method, which is attached to the control's handle, before the window is
// destroyed.
CChildEditWnd::~CChildEditWnd() {
  // The control goes before the fonts it draws with.
  m_pIme.reset();
  CChildWnd::Destroy();
  m_hFont.reset();
}

void CChildEditWnd::Destroy() {
  m_pIme.reset();
  CChildWnd::Destroy();
}

int CChildEditWnd::Create(HWND parent, int x, int y, int width, int height, uint32_t id) {
  WindowCreateParams cs;
  cs.className = "edit";
  cs.style = WS_CHILD | WS_TABSTOP;
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.id = id;
  cs.parent = parent;
  if (CChildWnd::Create(parent, &cs) != 0) return 0;
  Show(SW_HIDE);
  plat::IPlatform& p = plat::Get();
  // Made on the first Create only: a box 24 high gets a face of size 20 and weight 700.
  if (m_hFont == nullptr) m_hFont = plat::Font::Open(SjisText(u8"ＭＳ ゴシック"), height - 4, 700);
  p.SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont.get()), 1);
  p.SendMessage(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  m_pIme.reset(new (std::nothrow) CIMEObj);
  if (m_pIme == nullptr) {
    ShowError(SjisText(u8"IME Class の作成に失敗しました").c_str());
    return 0;
  }
  if (!m_pIme->Attach(m_hWnd)) {
    ShowError(SjisText(u8"IME Class の初期化に失敗しました。").c_str());
    return 0;
  }
  return 1;
}

int CChildEditWnd::Show(int command) {
  plat::IPlatform& p = plat::Get();
  // Emptied before hiding, so the next showing starts blank.
  if (command == SW_HIDE) p.SendMessage(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  const int was = CChildWnd::Show(command);
  for (int i = 0; command != SW_HIDE && i < kFocusTries && !HasFocus(); ++i) SetFocus();
  return was;
}

LRESULT CChildEditWnd::WindowProc(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  plat::IPlatform& p = plat::Get();
  switch (msg) {
    case WM_SETFOCUS:
      p.EnableIme(hwnd, true);
      break;
    case WM_KILLFOCUS:
      p.EnableIme(m_hParent, false);
      break;
    case WM_KEYDOWN:
      // The box never sees Tab or Return: the screen acts on them.
      if (wParam == VK_TAB || wParam == VK_RETURN) {
        p.PostMessage(m_hParent, msg, wParam, lParam);
        return 0;
      }
      break;
    case WM_SYSKEYDOWN:
      p.PostMessage(m_hParent, msg, wParam, lParam);
      return 0;
    default:
      break;
  }
  // Messages not returned above reach the input method first, and one it takes never reaches the
  // control; the box is invalidated when a composition ends during the message, so it is drawn
  // again.
  if (m_pIme != nullptr) {
    const int wasComposing = m_pIme->IsComposing();
    const LRESULT taken = m_pIme->OnMessage(hwnd, msg, wParam, lParam);
    if (wasComposing && !m_pIme->IsComposing()) p.InvalidateRect(hwnd);
    if (taken) return 0;
  }
  return CChildWnd::WindowProc(hwnd, msg, wParam, lParam);
}

int IsEditComposing(CChildEditWnd* edit) {
  return edit != nullptr && edit->Ime() != nullptr ? edit->Ime()->IsComposing() : 0;
}

std::string GetEditText(CChildEditWnd* edit) {
  // The buffer is zeroed and its full size is passed, so at most 97 bytes come back,
  // NUL-terminated.
  char text[kEditReadLimit + 1] = {};
  plat::Get().SendMessage(edit->Handle(), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

void SetEditText(CChildEditWnd* edit, const std::string& sjis) {
  plat::Get().SendMessage(edit->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(sjis.c_str()));
}

EditSelection GetEditSelection(CChildEditWnd* edit) {
  DWORD start = 0, end = 0;
  // EM_GETSEL fills both positions through the pointers passed as its parameters.
  plat::Get().SendMessage(edit->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                          reinterpret_cast<LPARAM>(&end));
  return EditSelection{start, end};
}

void SetEditSelection(CChildEditWnd* edit, EditSelection selection) {
  plat::Get().SendMessage(edit->Handle(), EM_SETSEL, selection.start, static_cast<LPARAM>(selection.end));
}

int KeepEditTextWithin(CChildEditWnd* edit, size_t maxBytes) {
  const std::string text = GetEditText(edit);
  // Never a lone lead byte at the end, also in a text within the limit.
  const size_t limit = std::min(text.size(), maxBytes);
  // Walks whole characters while they fit. With maxBytes 5 and "ab" followed by two double-byte
  // characters, cut goes 1, 2, 4 and stops because 6 exceeds 5. A 4-byte text ending in a lone
  // lead byte is cut to 3 even though it is within the limit.
  size_t cut = 0;
  while (cut < limit) {
    const size_t n = IsLeadByte(static_cast<unsigned char>(text[cut])) ? 2 : 1;
    if (cut + n > limit) break;
    cut += n;
  }
  // 0 when every byte was kept; the box is then left untouched.
  if (cut == text.size()) return 0;
  SetEditText(edit, text.substr(0, cut));
  edit->SetFocus();
  return 1;
}
