// The one-line text box both implementations give the engine: a child window
// of class "edit" over the main window's picture. TextEntry is the box's own
// procedure (what DefWindowProc does for a box) and its state: Shift-JIS text
// without horizontal scrolling (what would pass the right edge is not taken),
// a caret and a selection moved by the arrows, Home and End, Backspace and
// Delete, select all, cut, copy and paste; change notices to the parent
// (WM_COMMAND with EN_UPDATE, then EN_CHANGE); the input method's composition,
// shown inline, and its committed text, as the implementation hears them.
// Main thread only.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace plat {

class Font;

// What a box asks of the implementation that holds it.
class TextEntryHost {
 public:
  virtual ~TextEntryHost() = default;
  virtual bool ShiftHeld() = 0;
  virtual bool CtrlHeld() = 0;
  virtual std::string ClipboardText() = 0;  // UTF-8
  virtual void SetClipboardText(const std::string& utf8) = 0;
  // False where the machine has no input method the box could open.
  virtual bool HasInputMethod() = 0;
};

// A child of class "edit" (the class name without regard to ASCII case).
bool IsTextEntryClass(const WindowDesc& desc);

class TextEntry {
 public:
  static constexpr int kMargin = 2;  // pixels between the text and the box's left and right edges

  // A piece of what the box shows, left to right: text before the caret, the
  // composition, text after it; selected text stands in pieces of its own.
  struct Run {
    std::string_view text;  // Shift-JIS
    Font* font = nullptr;   // null: the box's size without a face (see Advance)
    int x = 0;              // from the box's left edge
    bool selected = false;
    bool composition = false;
  };

  TextEntry(HWND self, const WindowDesc& desc, TextEntryHost& host);
  TextEntry(const TextEntry&) = delete;
  TextEntry& operator=(const TextEntry&) = delete;

  // The box's own procedure.
  LRESULT Proc(uint32_t msg, WPARAM w, LPARAM l);

  // --- the input method, as the implementation hears it. Each posts its
  // messages to the box; what they say is taken from here when they arrive.
  // The composition now (UTF-8, cursor in characters): from empty it starts
  // one (WM_IME_STARTCOMPOSITION), each change is a WM_IME_COMPOSITION with
  // GCS_COMPSTR, and back to empty it ends (WM_IME_ENDCOMPOSITION).
  void Compose(std::string_view utf8, int cursor);
  // Committed text: inserted when its WM_IME_COMPOSITION with GCS_RESULTSTR
  // reaches the box; it ends a composition that runs. Text with a character
  // that has no Shift-JIS form is refused whole.
  void Commit(std::string_view utf8);
  // A composition that runs ends at once, its end sent to the box (the focus went).
  void EndComposition();
  bool Composing() const { return !m_Composition.empty(); }
  bool ImeOpen() const { return m_bImeOpen; }

  // --- what is drawn
  HWND Handle() const { return m_hSelf; }
  HWND Parent() const { return m_hParent; }
  const std::string& Text() const { return m_Text; }
  size_t SelectionStart() const { return std::min(m_nAnchor, m_nCaret); }
  size_t SelectionEnd() const { return std::max(m_nAnchor, m_nCaret); }
  Font* TextFont() const { return m_pFont; }
  Font* CompositionFont() const { return m_pCompositionFont != nullptr ? m_pCompositionFont : m_pFont; }
  // The pieces in order, and the caret's x (in the composition while one runs).
  std::vector<Run> Layout(int* caretX) const;
  // The horizontal advance of one character (one byte, or a lead and trail
  // byte): the font's, or without one half the box's text height a byte.
  int Advance(uint32_t code, Font* font) const;
  int TextHeight(Font* font) const;  // cell height

  // Shift-JIS characters: a lead byte with a byte after it is one of two bytes.
  static size_t CharLength(std::string_view s, size_t pos);
  static uint32_t CodeAt(std::string_view s, size_t pos);  // lead * 256 + trail

 private:
  int Width(std::string_view sjis, Font* font) const;
  int Room() const;  // pixels the text may take
  size_t Prev(size_t pos) const;
  size_t Next(size_t pos) const;
  size_t Snap(size_t pos) const;  // to the start of the character it falls in
  size_t HitTest(int x) const;
  bool TakesInput() const;  // shown and enabled
  void Select(size_t anchor, size_t caret);
  void MoveCaret(size_t to, bool extend);
  void Replace(std::string_view with);  // the selection, then the notices
  void Insert(std::string_view sjis);   // refused whole with a control character
  void Notify(uint16_t code);
  void Repaint();
  LRESULT OnKeyDown(uint32_t vk);
  LRESULT OnImeControl(WPARAM request, LPARAM value);
  void PostToSelf(uint32_t msg, WPARAM w, LPARAM l);

  HWND m_hSelf;
  HWND m_hParent;
  uint32_t m_nId;
  TextEntryHost& m_Host;
  std::string m_Text;
  size_t m_nAnchor = 0;
  size_t m_nCaret = 0;
  Font* m_pFont = nullptr;  // the engine's, set by WM_SETFONT
  Font* m_pCompositionFont = nullptr;
  std::string m_Composition;  // Shift-JIS
  size_t m_nCompositionCaret = 0;
  std::deque<std::string> m_Results;  // committed, not yet arrived
  bool m_bImeOpen = false;
  uint32_t m_nConversionMode = 0;
  uint32_t m_nSentenceMode = 0;
};

}  // namespace plat
