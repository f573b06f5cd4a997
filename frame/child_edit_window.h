// The comment box: a hidden one-line text box of the main window with a bold
// Shift-JIS face of its height and an input method that is on while the box
// has the focus. Tab, Return and system keys typed in it go to the main window.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "frame/child_window.h"
#include "frame/ime_object.h"
#include "platform/text/font.h"

class CChildEditWnd : public CChildWnd {
 public:
  CChildEditWnd() = default;
  ~CChildEditWnd() override;

  void Destroy() override;
  // Hiding empties the box; showing gives it the focus.
  int Show(int command) override;
  LRESULT WindowProc(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) override;
  using CChildWnd::Create;
  // 1 with the box made, hidden and empty, at x, y of the parent's client
  // area; 0 when it could not be made or its input method could not be set
  // up (said in a box; the box then exists without one).
  virtual int Create(HWND parent, int x, int y, int width, int height, uint32_t id);

  CIMEObj* Ime() const { return m_pIme.get(); }

 private:
  std::unique_ptr<plat::Font> m_hFont;  // made once
  std::unique_ptr<CIMEObj> m_pIme;
};

// The composing flag of the box's input method; 0 without one.
int IsEditComposing(CChildEditWnd* edit);

// What is read of a box at most, in bytes.
constexpr size_t kEditReadLimit = 97;
// The box's text, Shift-JIS, at most kEditReadLimit bytes and never half a character.
std::string GetEditText(CChildEditWnd* edit);
void SetEditText(CChildEditWnd* edit, const std::string& sjis);
// The selection in bytes of the text, start <= end; equal ends are the
// caret alone. Setting it puts the caret at `end`.
struct EditSelection {
  uint32_t start = 0;
  uint32_t end = 0;
};
EditSelection GetEditSelection(CChildEditWnd* edit);
void SetEditSelection(CChildEditWnd* edit, EditSelection selection);
// For a change notice: when the box holds more than `maxBytes` bytes or ends
// in half a character, its first ones up to a character boundary are put
// back and the box takes the focus again. 1 when it was cut.
int KeepEditTextWithin(CChildEditWnd* edit, size_t maxBytes);
