/*
 * Keeps a menu as popups of items with rectangles, plus m_nOpen for the open popup and m_nHot for
 * the highlighted item, each -1 for none. Layout must follow Set before any hit test works, since
 * rectangles start zero-sized and Contains never holds for them. Each input moves the two indices
 * and returns a Result; m_nOpen returns to -1 only in Close, which reports exit when a popup was
 * open.
 */
#include "platform/sdl/menu_bar.h"

#include <algorithm>

#include "platform/text/sjis.h"

namespace plat {

namespace {

constexpr int kItemPadRight = 24;
constexpr int kListBorder = 2;
constexpr int kListMinWidth = 120;

// "&File" shows as "File"; "&&" is a literal ampersand.
std::string WithoutMnemonics(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A '&' skips itself and keeps the next character, so "&&" gives one '&'; a '&' at the very
    // end is kept, as nothing follows it.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

}  // namespace

MenuBar::Result MenuBar::Set(const Menu* menu) {
  Result r = Close();
  m_Popups.clear();
  m_bAttached = menu != nullptr;
  if (menu != nullptr) {
    for (const MenuPopup& p : menu->popups) {
      Popup popup;
      popup.text = WithoutMnemonics(SjisToUtf8(p.text));
      for (const MenuItem& m : p.items) {
        Item item;
        item.id = m.id;
        item.text = WithoutMnemonics(SjisToUtf8(m.text));
        // Only an item with id 0 and no text is a separator.
        item.separator = m.id == 0 && m.text.empty();
        popup.items.push_back(std::move(item));
      }
      m_Popups.push_back(std::move(popup));
    }
  }
  r.redraw = true;
  return r;
}

void MenuBar::Enable(uint32_t id, bool enabled) {
  if (enabled) {
    m_Disabled.erase(id);
  } else {
    m_Disabled.insert(id);
  }
}

bool MenuBar::IsEnabled(uint32_t id) const { return m_Disabled.count(id) == 0; }

void MenuBar::Layout(const Measure& measure, int width) {
  int x = 0;
  for (Popup& p : m_Popups) {
    p.caption = {x, 0, measure(p.text) + 2 * kCaptionPad, kHeight};
    x += p.caption.w;
    int listW = kListMinWidth;
    for (const Item& item : p.items) {
      listW = std::max(listW, measure(item.text) + kItemPadLeft + kItemPadRight);
    }
    listW += 2 * kListBorder;
    // Keep the list inside the window where it fits.
    int listX = std::max(0, std::min(p.caption.x, width - listW));
    int y = kHeight + kListBorder;
    for (Item& item : p.items) {
      int h = item.separator ? kSeparatorHeight : kItemHeight;
      item.rect = {listX + kListBorder, y, listW - 2 * kListBorder, h};
      y += h;
    }
    // The height is the items' heights plus kListBorder above and below them.
    p.list = {listX, kHeight, listW, y + kListBorder - kHeight};
  }
}

namespace {

// Index of the element whose rectangle holds the point, or -1.
template <typename T>
int IndexAt(const std::vector<T>& v, MenuRect T::*rect, int x, int y) {
  for (size_t i = 0; i < v.size(); ++i) {
    if ((v[i].*rect).Contains(x, y)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

int MenuBar::CaptionAt(int x, int y) const { return IndexAt(m_Popups, &Popup::caption, x, y); }

int MenuBar::ItemAt(int x, int y) const {
  return m_nOpen < 0 ? -1 : IndexAt(m_Popups[m_nOpen].items, &Item::rect, x, y);
}

int MenuBar::NextSelectable(int from, int step) const {
  if (m_nOpen < 0) return -1;
  const std::vector<Item>& items = m_Popups[m_nOpen].items;
  int n = static_cast<int>(items.size());
  for (int k = 1; k <= n; ++k) {
    // The second modulo keeps the index non-negative for step -1: from 0 in 5 items, (-1 % 5 + 5)
    // % 5 = 4. k runs up to n, so each item is tried once, with `from` last.
    int i = ((from + step * k) % n + n) % n;
    if (Selectable(items[i])) return i;
  }
  return -1;
}

MenuBar::Result MenuBar::Open(int popup, bool hotFirst) {
  Result r;
  if (popup < 0 || popup >= static_cast<int>(m_Popups.size())) return r;
  // Only when nothing was open, so switching from one popup to another posts no second enter.
  r.enter = m_nOpen < 0;
  r.redraw = true;
  m_nOpen = popup;
  m_nHot = hotFirst ? NextSelectable(-1, 1) : -1;
  return r;
}

MenuBar::Result MenuBar::Close() {
  Result r;
  if (m_nOpen >= 0) {
    r.exit = true;
    r.redraw = true;
  }
  m_nOpen = -1;
  m_nHot = -1;
  return r;
}

MenuBar::Result MenuBar::Choose(int item) {
  if (m_nOpen < 0 || item < 0) return {};
  const Item& chosen = m_Popups[m_nOpen].items[item];
  if (!Selectable(chosen)) return {};
  uint32_t id = chosen.id;
  // Close runs first, so the Result also carries exit and redraw, and the command goes out after
  // the exit.
  Result r = Close();
  r.command = id;
  return r;
}

MenuBar::Result MenuBar::MouseDown(int x, int y) {
  int caption = CaptionAt(x, y);
  if (caption >= 0) return caption == m_nOpen ? Close() : Open(caption, false);
  if (m_nOpen < 0) return {};
  int item = ItemAt(x, y);
  if (item < 0) return Close();  // a click outside closes the menu and is swallowed
  Result r;
  // A press only moves the highlight; the command comes from the release, through MouseUp.
  r.redraw = m_nHot != item && Selectable(m_Popups[m_nOpen].items[item]);
  if (r.redraw) m_nHot = item;
  return r;
}

MenuBar::Result MenuBar::MouseUp(int x, int y) { return Choose(ItemAt(x, y)); }

MenuBar::Result MenuBar::MouseMove(int x, int y) {
  if (m_nOpen < 0) return {};
  int caption = CaptionAt(x, y);
  if (caption >= 0 && caption != m_nOpen) return Open(caption, false);
  int item = ItemAt(x, y);
  // A separator or a grayed item under the pointer clears the highlight.
  int hot = item >= 0 && Selectable(m_Popups[m_nOpen].items[item]) ? item : -1;
  Result r;
  // Leaving the list keeps the highlight, as a keyboard user may have set it.
  if (item >= 0 && hot != m_nHot) {
    m_nHot = hot;
    r.redraw = true;
  }
  return r;
}

MenuBar::Result MenuBar::OnKey(Key key) {
  if (m_Popups.empty()) return {};
  int n = static_cast<int>(m_Popups.size());
  switch (key) {
    case Key::Open:
      return m_nOpen < 0 ? Open(0, true) : Close();
    case Key::Left:
    case Key::Right:
      if (m_nOpen < 0) return {};
      // Adding n - 1 steps left without a negative modulo: from popup 0 of 4, it opens popup 3.
      return Open((m_nOpen + (key == Key::Left ? n - 1 : 1)) % n, true);
    case Key::Up:
    case Key::Down: {
      if (m_nOpen < 0) return {};
      // With nothing highlighted, Up starts from 0, so its first step wraps to the last item,
      // while Down starts from -1 and reaches item 0.
      int next = NextSelectable(m_nHot < 0 && key == Key::Up ? 0 : m_nHot,
                                key == Key::Up ? -1 : 1);
      Result r;
      r.redraw = next != m_nHot;
      m_nHot = next;
      return r;
    }
    case Key::Enter:
      return Choose(m_nHot);
    case Key::Escape:
      return Close();
  }
  return {};
}

}  // namespace plat
