// The window's text boxes: child windows of class "edit" in the client area,
// drawn by us over the picture (white, black text, a caret while the box has
// the focus, the composition inline and underlined) and fed by SDL's text
// input. Main thread, except Has, which any thread may ask under the
// platform's lock; the platform adds and removes boxes under that lock.
#pragma once
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/window_renderer.h"
#include "platform/text/text_entry.h"

namespace plat {

struct TextBox {
  HWND handle = nullptr;
  HWND parent = nullptr;
  WindowProc proc = nullptr;
  void* userData = nullptr;
  uint32_t style = 0;
  RECT rect;  // in the parent's client area
  bool visible = false;
  bool destroying = false;
  std::shared_ptr<TextEntry> entry;

  bool TakesFocus() const { return visible && !(style & WS_DISABLED); }
};

class TextBoxes final : public ClientOverlay, public TextEntryHost {
 public:
  // `focus`: the platform's focus, read when drawing the caret.
  explicit TextBoxes(const HWND* focus) : m_pFocus(focus) {}

  TextBox* Add(HWND handle, const WindowDesc& desc);
  void Remove(HWND handle);
  TextBox* Find(HWND handle);
  bool Has(HWND handle) const;
  std::vector<HWND> Handles() const;
  // The shown, enabled box under a client point, which becomes the box's own; else null.
  TextBox* At(POINT* point);

  void Draw(SDL_Renderer* renderer, const SDL_Rect& client) override;
  bool Empty() const override;

  bool ShiftHeld() override;
  bool CtrlHeld() override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& utf8) override;
  bool HasInputMethod() override { return true; }

 private:
  void DrawBox(SDL_Renderer* renderer, const SDL_Rect& client, const TextBox& box);

  const HWND* m_pFocus;
  std::vector<std::unique_ptr<TextBox>> m_Boxes;
};

}  // namespace plat
