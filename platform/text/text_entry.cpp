/*
 * Keeps a one-line Shift-JIS box's text, caret and selection as byte offsets that are always
 * snapped to character starts, and answers the box's window messages through Proc. Keys and clicks
 * reach OnKeyDown and HitTest only while the box is shown and enabled. Every edit passes through
 * Insert, which drops control text and trims to the free width, then Replace, which splices the
 * text, repaints and notifies the parent. Input-method calls only store state and post messages to
 * the box; committed text waits in m_Results until its message arrives, and Layout reads the same
 * state for drawing.
 */
#include "platform/text/text_entry.h"

#include "platform/text/font.h"
#include "platform/text/sjis.h"

namespace plat {

namespace {

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The UTF-8 bytes of the first `chars` characters.
size_t Utf8Prefix(std::string_view utf8, int chars) {
  // Counts character starts (bytes that are not 10xxxxxx) and stops on the start of character
  // number `chars`, counting from zero; with fewer characters it returns the size. For "a\xC3\xA9"
  // and chars 1 it returns 1; with chars 2 it returns 3.
  size_t i = 0;
  for (int n = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && n++ == chars) break;
  }
  return i;
}

bool SameAscii(std::string_view a, std::string_view b) {
  // The four-iterator std::equal also requires equal lengths; only A to Z are folded.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace

size_t TextEntry::CharLength(std::string_view s, size_t pos) {
  // A lead byte in the last position counts as one byte, so a cut-off pair is never read past the
  // end; pos must be inside s.
  return IsLead(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size() ? 2 : 1;
}

uint32_t TextEntry::CodeAt(std::string_view s, size_t pos) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + pos;
  return CharLength(s, pos) == 2 ? (p[0] << 8) | p[1] : p[0];
}

bool IsTextEntryClass(const WindowDesc& desc) {
  return desc.parent != nullptr && SameAscii(desc.className, "edit");
}

TextEntry::TextEntry(HWND self, const WindowDesc& desc, TextEntryHost& host)
    : m_hSelf(self), m_hParent(desc.parent), m_nId(desc.id), m_Host(host) {}

// --- measures

int TextEntry::TextHeight(Font* font) const {
  // Without a font the height is the client height less 4, at least 1; a rect of height 20 gives
  // 16.
  if (font != nullptr) return font->Metrics().height;
  RECT r;
  return std::max(1, Get().GetClientRect(m_hSelf, &r) ? r.bottom - r.top - 4 : 1);
}

int TextEntry::Advance(uint32_t code, Font* font) const {
  if (font != nullptr) {
    Glyph g;
    font->GetGlyph(code, &g);
    return g.cellIncX;
  }
  const int h = TextHeight(nullptr);
  // With h 16, a single byte advances 8 and a two-byte character 16.
  return code > 0xFF ? h : h / 2;
}

int TextEntry::Width(std::string_view sjis, Font* font) const {
  int w = 0;
  for (size_t i = 0; i < sjis.size(); i += CharLength(sjis, i)) w += Advance(CodeAt(sjis, i), font);
  return w;
}

int TextEntry::Room() const {
  RECT r;
  return Get().GetClientRect(m_hSelf, &r) ? r.right - r.left - 2 * kMargin : 0;
}

std::vector<TextEntry::Run> TextEntry::Layout(int* caretX) const {
  std::vector<Run> runs;
  const std::string_view text = m_Text;
  int x = kMargin;
  auto add = [&](std::string_view piece, Font* font, bool selected, bool composition) {
    if (piece.empty()) return;
    runs.push_back(Run{piece, font, x, selected, composition});
    x += Width(piece, font);
  };
  // While composing, the selected bytes are left out of the runs, so the composition is drawn in
  // their place.
  const size_t s = SelectionStart();
  const size_t e = SelectionEnd();
  add(text.substr(0, s), m_pFont, false, false);
  if (Composing()) {
    // The composition stands where the selection will give way to it.
    *caretX = x + Width(std::string_view(m_Composition).substr(0, m_nCompositionCaret), CompositionFont());
    add(m_Composition, CompositionFont(), false, true);
  } else {
    // The caret sits before the selected run when it is the selection's start, after it otherwise;
    // with no selection the run is empty and both give the same x.
    if (m_nCaret == s) *caretX = x;
    add(text.substr(s, e - s), m_pFont, true, false);
    if (m_nCaret != s) *caretX = x;
  }
  add(text.substr(e), m_pFont, false, false);
  return runs;
}

// --- positions

size_t TextEntry::Snap(size_t pos) const {
  pos = std::min(pos, m_Text.size());
  // Walks from the start because the trail range (0x40 to 0xFC) overlaps the lead range, so a
  // boundary cannot be found by stepping back. For "\x82\xA0A", Snap(1) gives 0.
  size_t i = 0;
  while (i < pos) {
    const size_t next = i + CharLength(m_Text, i);
    if (next > pos) break;
    i = next;
  }
  return i;
}

size_t TextEntry::Prev(size_t pos) const { return pos == 0 ? 0 : Snap(pos - 1); }

size_t TextEntry::Next(size_t pos) const {
  // pos must already be a character start.
  return pos >= m_Text.size() ? m_Text.size() : pos + CharLength(m_Text, pos);
}

size_t TextEntry::HitTest(int x) const {
  int left = kMargin;
  for (size_t i = 0; i < m_Text.size(); i += CharLength(m_Text, i)) {
    const int w = Advance(CodeAt(m_Text, i), m_pFont);
    // A click left of a character's midpoint lands before it: with margin 2 and advance 8, x 5
    // gives 0 and x 6 gives the next character.
    if (x < left + w / 2) return i;
    left += w;
  }
  return m_Text.size();
}

bool TextEntry::TakesInput() const {
  return Get().IsWindowVisible(m_hSelf) && !(Get().GetWindowStyle(m_hSelf) & WS_DISABLED);
}

void TextEntry::Select(size_t anchor, size_t caret) {
  // Snapping keeps offsets from EM_SETSEL or arithmetic from splitting a pair or passing the end.
  m_nAnchor = Snap(anchor);
  m_nCaret = Snap(caret);
  Repaint();
}

void TextEntry::MoveCaret(size_t to, bool extend) { Select(extend ? m_nAnchor : to, to); }

// --- changes

void TextEntry::Replace(std::string_view with) {
  const size_t s = SelectionStart();
  m_Text = m_Text.substr(0, s) + std::string(with) + m_Text.substr(SelectionEnd());
  // The selection collapses to just after the inserted text.
  m_nAnchor = m_nCaret = s + with.size();
  Repaint();
  // The parent may change the text again from inside a notice.
  Notify(EN_UPDATE);
  Notify(EN_CHANGE);
}

void TextEntry::Insert(std::string_view sjis) {
  // Only each character's first byte is tested, so trail bytes in the control range do not refuse
  // the text.
  for (size_t i = 0; i < sjis.size(); i += CharLength(sjis, i)) {
    const auto c = static_cast<unsigned char>(sjis[i]);
    if (c < 0x20 || c == 0x7F) return;
  }
  // No scrolling: the text stops at the right edge, whole characters kept.
  const std::string_view text = m_Text;
  // The selection is about to be replaced, so only the text outside it takes room.
  int room = Room() - Width(text.substr(0, SelectionStart()), m_pFont) -
             Width(text.substr(SelectionEnd()), m_pFont);
  size_t fits = 0;
  while (fits < sjis.size()) {
    const int w = Advance(CodeAt(sjis, fits), m_pFont);
    if (w > room) break;
    room -= w;
    fits += CharLength(sjis, fits);
  }
  // When nothing fits and nothing is selected, no change and no notice happens; with a selection,
  // Replace still deletes it.
  if (fits == 0 && SelectionStart() == SelectionEnd()) return;
  Replace(sjis.substr(0, fits));
}

void TextEntry::Notify(uint16_t code) {
  Get().SendMessage(m_hParent, WM_COMMAND, MAKEWPARAM(static_cast<uint16_t>(m_nId), code),
                    reinterpret_cast<LPARAM>(m_hSelf));
}

void TextEntry::Repaint() { Get().InvalidateRect(m_hSelf); }

void TextEntry::PostToSelf(uint32_t msg, WPARAM w, LPARAM l) { Get().PostMessage(m_hSelf, msg, w, l); }

// --- the input method

void TextEntry::Compose(std::string_view utf8, int cursor) {
  const bool was = Composing();
  m_Composition = Utf8ToSjis(utf8);
  const size_t prefix = cursor < 0 ? utf8.size() : Utf8Prefix(utf8, cursor);
  // The prefix is converted on its own to turn a character count into Shift-JIS bytes:
  // "\xE3\x81\x82\xE3\x81\x84" with cursor 1 gives a caret of 2.
  m_nCompositionCaret = std::min(Utf8ToSjis(utf8.substr(0, prefix)).size(), m_Composition.size());
  // Empty before and after: no messages and no repaint.
  if (!was && !Composing()) return;
  if (!was) PostToSelf(WM_IME_STARTCOMPOSITION, 0, 0);
  if (Composing()) {
    PostToSelf(WM_IME_COMPOSITION, 0, GCS_COMPSTR);
  } else {
    PostToSelf(WM_IME_ENDCOMPOSITION, 0, 0);
  }
  Repaint();
}

void TextEntry::Commit(std::string_view utf8) {
  const bool was = Composing();
  m_Composition.clear();
  m_nCompositionCaret = 0;
  std::string sjis;
  // Empty or unconvertible text is dropped but the composition still ends. The posted message
  // carries no text; each GCS_RESULTSTR arrival takes the oldest queued result.
  if (!utf8.empty() && Utf8ToSjisExact(utf8, &sjis)) {
    m_Results.push_back(std::move(sjis));
    PostToSelf(WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
  }
  if (was) PostToSelf(WM_IME_ENDCOMPOSITION, 0, 0);
  Repaint();
}

void TextEntry::EndComposition() {
  if (!Composing()) return;
  m_Composition.clear();
  m_nCompositionCaret = 0;
  // Posted, behind a start that may still wait in the queue.
  PostToSelf(WM_IME_ENDCOMPOSITION, 0, 0);
  Repaint();
}

LRESULT TextEntry::OnImeControl(WPARAM request, LPARAM value) {
  switch (request) {
    case IMC_GETOPENSTATUS:
      return m_bImeOpen ? 1 : 0;
    case IMC_SETOPENSTATUS:
      // Opening sticks only where the host has an input method.
      m_bImeOpen = value != 0 && m_Host.HasInputMethod();
      return 0;
    case IMC_GETCONVERSIONMODE:
      return m_nConversionMode;
    case IMC_SETCONVERSIONMODE:
      m_nConversionMode = static_cast<uint32_t>(value);
      return 0;
    case IMC_GETSENTENCEMODE:
      return m_nSentenceMode;
    case IMC_SETSENTENCEMODE:
      m_nSentenceMode = static_cast<uint32_t>(value);
      return 0;
    case IMC_SETCOMPOSITIONFONT:
      m_pCompositionFont = reinterpret_cast<Font*>(value);
      Repaint();
      return 0;
    default:
      // Requests not handled here answer 1.
      return 1;
  }
}

// --- the procedure

LRESULT TextEntry::OnKeyDown(uint32_t vk) {
  const bool shift = m_Host.ShiftHeld();
  const size_t s = SelectionStart();
  const size_t e = SelectionEnd();
  // With Ctrl held every key ends here, so Ctrl with an arrow or Delete does nothing.
  if (m_Host.CtrlHeld()) {
    switch (vk) {
      case 'A':
        Select(0, m_Text.size());
        break;
      case 'C':
      case 'X':
        if (s == e) break;
        m_Host.SetClipboardText(SjisToUtf8(std::string_view(m_Text).substr(s, e - s)));
        if (vk == 'X') Replace("");
        break;
      case 'V': {
        std::string sjis;
        // A paste with an unmappable character is refused whole; Insert may still refuse it for a
        // control character such as a newline, or trim it at the right edge.
        if (Utf8ToSjisExact(m_Host.ClipboardText(), &sjis)) Insert(sjis);
        break;
      }
      default:
        break;
    }
    return 0;
  }
  switch (vk) {
    case VK_LEFT:
    case VK_UP:  // a single line: up and down move as left and right
    case VK_RIGHT:
    case VK_DOWN: {
      const bool back = vk == VK_LEFT || vk == VK_UP;
      // A selection gives way to its own end; else the caret moves a character.
      if (s != e && !shift) {
        Select(back ? s : e, back ? s : e);
      } else {
        MoveCaret(back ? Prev(m_nCaret) : Next(m_nCaret), shift);
      }
      break;
    }
    case VK_HOME:
      MoveCaret(0, shift);
      break;
    case VK_END:
      MoveCaret(m_Text.size(), shift);
      break;
    case VK_BACK:
    case VK_DELETE:
      if (s == e) {
        // Backspace at the start or Delete at the end changes nothing; otherwise the one character
        // is selected so Replace removes it and sends the notices.
        if (vk == VK_BACK ? s == 0 : s == m_Text.size()) break;
        Select(vk == VK_BACK ? Prev(s) : s, vk == VK_BACK ? s : Next(s));
      }
      Replace("");
      break;
    default:
      break;
  }
  return 0;
}

LRESULT TextEntry::Proc(uint32_t msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_SETTEXT:
      // A null lParam empties the box; the caret returns to 0 and the parent gets both notices.
      m_Text = l != 0 ? reinterpret_cast<const char*>(l) : "";
      m_nAnchor = m_nCaret = 0;
      Repaint();
      Notify(EN_UPDATE);
      Notify(EN_CHANGE);
      return 1;
    case WM_GETTEXT: {
      if (w == 0 || l == 0) return 0;
      // At most size - 1 bytes, never half a character.
      const size_t n = w - 1 < m_Text.size() ? Snap(w - 1) : m_Text.size();
      m_Text.copy(reinterpret_cast<char*>(l), n);
      reinterpret_cast<char*>(l)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(m_Text.size());
    case EM_SETSEL: {
      const auto start = static_cast<intptr_t>(w);
      const auto end = static_cast<intptr_t>(l);
      // A negative start collapses the selection at the caret; a negative end means the end of the
      // text.
      if (start < 0) {
        Select(m_nCaret, m_nCaret);
      } else {
        Select(static_cast<size_t>(start), end < 0 ? m_Text.size() : static_cast<size_t>(end));
      }
      return 0;
    }
    case EM_GETSEL: {
      const auto s = static_cast<DWORD>(SelectionStart());
      const auto e = static_cast<DWORD>(SelectionEnd());
      if (w != 0) *reinterpret_cast<DWORD*>(w) = s;
      if (l != 0) *reinterpret_cast<DWORD*>(l) = e;
      // The return packs each offset into 16 bits, so offsets past 65535 wrap there; the pointers
      // get them whole.
      return static_cast<LRESULT>(MAKEWPARAM(static_cast<uint16_t>(s), static_cast<uint16_t>(e)));
    }
    case WM_SETFONT:
      m_pFont = reinterpret_cast<Font*>(w);
      // A nonzero lParam asks for a redraw.
      if (l != 0) Repaint();
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(m_pFont);
    case WM_KEYDOWN:
      return TakesInput() ? OnKeyDown(static_cast<uint32_t>(w)) : 0;
    case WM_LBUTTONDOWN:
      if (!TakesInput()) return 0;
      Get().SetFocus(m_hSelf);
      // The x coordinate is the signed low word of lParam.
      MoveCaret(HitTest(static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(l)))), m_Host.ShiftHeld());
      return 0;
    case WM_IME_COMPOSITION:
      // A result message with nothing queued only repaints.
      if ((l & GCS_RESULTSTR) && !m_Results.empty()) {
        const std::string text = std::move(m_Results.front());
        m_Results.pop_front();
        if (TakesInput()) Insert(text);  // a hidden box stays empty
      }
      Repaint();
      return 0;
    case WM_IME_CONTROL:
      return OnImeControl(w, l);
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_SETFOCUS:
      Repaint();
      return 0;
    case WM_KILLFOCUS:
      // Losing focus ends a running composition, whose end message is posted to the box.
      EndComposition();
      Repaint();
      return 0;
    case WM_MOUSEWHEEL:  // the box does not scroll: the wheel is the parent's
      return Get().SendMessage(m_hParent, msg, w, l);
    default:
      return 0;
  }
}

}  // namespace plat
