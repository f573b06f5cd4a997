/*
 * Keeps the main window's text boxes, paints them in software and passes SDL's text events on to
 * them. TextBoxes owns the boxes, answers hit tests and the modifier and clipboard questions of
 * each TextEntry, and draws every visible box into a BoxCanvas that becomes a texture for that
 * frame only. SdlPlatform's part creates and destroys boxes, moving the focus away from a box that
 * goes or hides, and sends editing and text events to the entry of the focused box.
 */
#include "platform/sdl/text_entry_box.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl/sdl_platform.h"
#include "platform/text/font.h"

namespace plat {

namespace {

// Colours are 0x00RRGGBB; the top byte stays zero and is never seen, since DrawBox copies with
// blending off.
constexpr uint32_t kBackground = 0xFFFFFF;
constexpr uint32_t kInk = 0x000000;
constexpr uint32_t kHighlight = 0x3399FF;
constexpr uint32_t kHighlightInk = 0xFFFFFF;

// One box's picture: 0x00RRGGBB pixels, drawn in before it goes to a texture.
class BoxCanvas {
 public:
  BoxCanvas(int width, int height)
      : m_nW(width), m_nH(height), m_Pixels(static_cast<size_t>(width) * height, kBackground) {}

  void Fill(int x, int y, int w, int h, uint32_t rgb) {
    for (int row = std::max(0, y); row < std::min(m_nH, y + h); ++row)
      for (int col = std::max(0, x); col < std::min(m_nW, x + w); ++col) At(col, row) = rgb;
  }

  // The glyph's coverage laid over what is there, in `ink`.
  void Glyph(const plat::Glyph& g, int penX, int baseline, uint32_t ink) {
    const int left = penX + g.originX;
    const int top = baseline - g.originY;
    for (int y = 0; y < g.blackBoxY && !g.coverage.empty(); ++y) {
      for (int x = 0; x < g.blackBoxX; ++x) {
        const int px = left + x;
        const int py = top + y;
        if (px < 0 || py < 0 || px >= m_nW || py >= m_nH) continue;
        const uint32_t a = g.coverage[static_cast<size_t>(y) * g.blackBoxX + x];
        uint32_t& d = At(px, py);
        uint32_t out = 0;
        // Each of the three colour bytes is mixed by the coverage a (0..255) with rounding: white
        // under black ink at a = 128 gives (255 * 127 + 127) / 255 = 127.
        for (int shift = 0; shift < 24; shift += 8) {
          const uint32_t bg = (d >> shift) & 0xFF;
          const uint32_t fg = (ink >> shift) & 0xFF;
          out |= ((bg * (255 - a) + fg * a + 127) / 255) << shift;
        }
        d = out;
      }
    }
  }

  const uint32_t* Pixels() const { return m_Pixels.data(); }

 private:
  uint32_t& At(int x, int y) { return m_Pixels[static_cast<size_t>(y) * m_nW + x]; }

  int m_nW;
  int m_nH;
  std::vector<uint32_t> m_Pixels;
};

}  // namespace

// --- the boxes

TextBox* TextBoxes::Add(HWND handle, const WindowDesc& desc) {
  auto box = std::make_unique<TextBox>();
  box->handle = handle;
  box->parent = desc.parent;
  box->proc = desc.proc;
  box->style = desc.style;
  box->visible = (desc.style & WS_VISIBLE) != 0;
  // A negative width or height becomes 0: an empty box, which DrawBox skips and At never hits.
  box->rect = RECT{desc.x, desc.y, desc.x + std::max(0, desc.width), desc.y + std::max(0, desc.height)};
  box->entry = std::make_shared<TextEntry>(handle, desc, *this);
  m_Boxes.push_back(std::move(box));
  return m_Boxes.back().get();
}

void TextBoxes::Remove(HWND handle) {
  std::erase_if(m_Boxes, [handle](const auto& b) { return b->handle == handle; });
}

TextBox* TextBoxes::Find(HWND handle) {
  if (handle == nullptr) return nullptr;
  for (const auto& b : m_Boxes)
    if (b->handle == handle) return b.get();
  return nullptr;
}

bool TextBoxes::Has(HWND handle) const {
  return std::any_of(m_Boxes.begin(), m_Boxes.end(),
                     [handle](const auto& b) { return handle != nullptr && b->handle == handle; });
}

std::vector<HWND> TextBoxes::Handles() const {
  std::vector<HWND> out;
  for (const auto& b : m_Boxes) out.push_back(b->handle);
  return out;
}

// The first box in creation order wins where boxes overlap; the point becomes box-relative only on
// a hit.
TextBox* TextBoxes::At(POINT* point) {
  for (const auto& b : m_Boxes) {
    const RECT& r = b->rect;
    if (!b->TakesFocus() || point->x < r.left || point->x >= r.right || point->y < r.top ||
        point->y >= r.bottom)
      continue;
    *point = POINT{point->x - r.left, point->y - r.top};
    return b.get();
  }
  return nullptr;
}

bool TextBoxes::ShiftHeld() { return (SDL_GetModState() & KMOD_SHIFT) != 0; }

bool TextBoxes::CtrlHeld() { return (SDL_GetModState() & KMOD_CTRL) != 0; }

std::string TextBoxes::ClipboardText() {
  char* text = SDL_GetClipboardText();
  std::string out = text != nullptr ? text : "";
  SDL_free(text);
  return out;
}

void TextBoxes::SetClipboardText(const std::string& utf8) { SDL_SetClipboardText(utf8.c_str()); }

// --- drawing

void TextBoxes::Draw(SDL_Renderer* renderer, const SDL_Rect& client) {
  for (const auto& b : m_Boxes)
    if (b->visible) DrawBox(renderer, client, *b);
}

// No visible box means the renderer may copy only the picture's changes to the window surface.
bool TextBoxes::Empty() const {
  return std::none_of(m_Boxes.begin(), m_Boxes.end(), [](const auto& b) { return b->visible; });
}

void TextBoxes::DrawBox(SDL_Renderer* renderer, const SDL_Rect& client, const TextBox& box) {
  const int w = box.rect.right - box.rect.left;
  const int h = box.rect.bottom - box.rect.top;
  if (w <= 0 || h <= 0) return;
  const TextEntry& entry = *box.entry;
  const bool focused = *m_pFocus == box.handle;
  BoxCanvas canvas(w, h);
  int caretX = TextEntry::kMargin;
  for (const TextEntry::Run& run : entry.Layout(&caretX)) {
    const int cell = entry.TextHeight(run.font);
    // Each run is centred by its own font's cell height: with h = 24, cell = 16 and ascent 13, top
    // is 4 and the baseline is 17. Without a font the baseline is the cell's bottom.
    const int top = (h - cell) / 2;
    const int baseline = top + (run.font != nullptr ? run.font->Metrics().ascent : cell);
    // The selection shows while the box has the focus.
    const bool lit = run.selected && focused;
    int x = run.x;
    for (size_t i = 0; i < run.text.size(); i += TextEntry::CharLength(run.text, i)) {
      const uint32_t code = TextEntry::CodeAt(run.text, i);
      const int advance = entry.Advance(code, run.font);
      // The highlight goes down first, so the glyph blends over it.
      if (lit) canvas.Fill(x, 0, advance, h, kHighlight);
      if (run.font != nullptr) {
        plat::Glyph g;
        run.font->GetGlyph(code, &g);
        canvas.Glyph(g, x, baseline, lit ? kHighlightInk : kInk);
      }
      x += advance;
    }
    // The composition's underline runs one pixel below the baseline, kept inside the last row.
    if (run.composition) canvas.Fill(run.x, std::min(h - 1, baseline + 1), x - run.x, 1, kInk);
  }
  if (focused) {
    const int cell = entry.TextHeight(entry.Composing() ? entry.CompositionFont() : entry.TextFont());
    canvas.Fill(caretX, (h - cell) / 2, 1, cell, kInk);
  }
  // A new texture for each draw, destroyed after the copy; without one the box is skipped this
  // frame.
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (texture == nullptr) return;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_UpdateTexture(texture, nullptr, canvas.Pixels(), w * 4);
  const SDL_Rect to{client.x + box.rect.left, client.y + box.rect.top, w, h};
  // Clipped to the client area, so a box cannot spill over the menu bar.
  SDL_RenderSetClipRect(renderer, &client);
  SDL_RenderCopy(renderer, texture, nullptr, &to);
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_DestroyTexture(texture);
}

// --- the platform's side of its boxes

HWND SdlPlatform::CreateTextBox(const WindowDesc& desc) {
  if (Live(desc.parent) == nullptr || !IsTextEntryClass(desc)) return nullptr;
  HWND handle = reinterpret_cast<HWND>(m_nNextHandle);
  m_nNextHandle += 0x10;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Boxes.Add(handle, desc);
  }
  // WM_CREATE comes once the box is in the list, so the procedure can already use it; an answer of
  // -1 destroys the box and creation gives nullptr.
  if (desc.proc != nullptr && desc.proc(handle, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  return handle;
}

bool SdlPlatform::DestroyTextBox(TextBox* box) {
  // Guards against reentry from a WM_DESTROY handler that destroys the box again.
  if (box->destroying) return false;
  box->destroying = true;
  const HWND hwnd = box->handle;
  if (m_hFocus == hwnd) SetFocus(box->parent);
  if (box->proc != nullptr) box->proc(hwnd, WM_DESTROY, 0, 0);
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Boxes.Remove(hwnd);
    // Queued messages for the box are dropped under the same lock as its removal.
    std::erase_if(m_Queue, [hwnd](const Message& m) { return m.hwnd == hwnd; });
  }
  Redraw();
  return true;
}

void SdlPlatform::DestroyTextBoxes() {
  // A snapshot of the handles, each looked up again, since one box's WM_DESTROY handler may remove
  // others.
  for (HWND hwnd : m_Boxes.Handles())
    if (TextBox* box = m_Boxes.Find(hwnd)) DestroyTextBox(box);
}

bool SdlPlatform::ShowTextBox(TextBox* box, int command) {
  const bool was = box->visible;
  box->visible = command != SW_HIDE;
  Redraw();
  if (!box->visible && m_hFocus == box->handle) SetFocus(box->parent);
  return was;
}

TextBox* SdlPlatform::FocusedBox() {
  // A hidden or disabled box that keeps the focus counts as no focused box.
  TextBox* box = m_Boxes.Find(m_hFocus);
  return box != nullptr && box->TakesFocus() ? box : nullptr;
}

HWND SdlPlatform::KeyTarget() {
  TextBox* box = FocusedBox();
  return box != nullptr ? box->handle : m_hWindow;
}

bool SdlPlatform::ImeComposing() {
  TextBox* box = FocusedBox();
  return box != nullptr && box->entry->Composing();
}

RECT SdlPlatform::BoxOnScreen(const TextBox& box) const {
  // The client origin plus the bar's rows: a client at (100, 50), a MenuStrip() of 20 and a box at
  // (10, 5)-(110, 25) give (110, 75)-(210, 95).
  const int top = m_nY + MenuStrip();
  return RECT{m_nX + box.rect.left, top + box.rect.top, m_nX + box.rect.right, top + box.rect.bottom};
}

void SdlPlatform::PlaceTextInput(const TextBox& box) {
  // Where the input method puts its candidates: the box, in the SDL window.
  SDL_Rect r{box.rect.left, box.rect.top + MenuStrip(), box.rect.right - box.rect.left,
             box.rect.bottom - box.rect.top};
  SDL_SetTextInputRect(&r);
}

bool SdlPlatform::TranslateText(const SDL_Event& e) {
  TextBox* box = FocusedBox();
  std::shared_ptr<TextEntry> entry = box != nullptr ? box->entry : nullptr;
  switch (e.type) {
    case SDL_TEXTEDITING:
      if (entry != nullptr) entry->Compose(e.edit.text, e.edit.start);
      return true;
    case SDL_TEXTEDITING_EXT:
      // A long composition comes whole, in a copy that is ours to free.
      if (entry != nullptr) entry->Compose(e.editExt.text != nullptr ? e.editExt.text : "", e.editExt.start);
      SDL_free(e.editExt.text);
      return true;
    case SDL_TEXTINPUT:
      if (entry != nullptr) entry->Commit(e.text.text);
      return true;
    default:
      return false;
  }
}

}  // namespace plat
