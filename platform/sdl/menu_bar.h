// The window's menu bar, which SDL does not have: a one-line bar of popup
// captions above the client area, a popup list under the open caption, grayed
// items, hover highlight and keyboard navigation. Pure state and geometry; the
// platform draws it (menu_bar_view) and turns its results into messages.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace plat {

struct MenuRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

class MenuBar {
 public:
  static constexpr int kHeight = 20;  // the bar strip, also SM_CYMENU
  static constexpr int kItemHeight = 20;
  static constexpr int kSeparatorHeight = 8;
  static constexpr int kCaptionPad = 8;   // left and right of a caption's text
  static constexpr int kItemPadLeft = 20;  // room for a check mark, as Windows leaves

  enum class Key { Open, Left, Right, Up, Down, Enter, Escape };

  // What an input did: the platform posts WM_ENTERMENULOOP, WM_EXITMENULOOP
  // and WM_COMMAND(command) in that order, and redraws.
  struct Result {
    bool enter = false;
    bool exit = false;
    uint32_t command = 0;
    bool redraw = false;
  };

  struct Item {
    uint32_t id = 0;
    std::string text;  // UTF-8, '&' markers removed
    bool separator = false;
    MenuRect rect;
  };
  struct Popup {
    std::string text;  // UTF-8
    std::vector<Item> items;
    MenuRect caption;
    MenuRect list;
  };

  // Width in pixels of a UTF-8 text.
  using Measure = std::function<int(const std::string&)>;

  // Copies the menu (Shift-JIS texts); nullptr detaches it. Graying survives
  // a change of menu, as it belongs to the ids. A menu that is open closes.
  Result Set(const Menu* menu);
  bool Attached() const { return m_bAttached; }
  void Enable(uint32_t id, bool enabled);
  bool IsEnabled(uint32_t id) const;
  // Places captions and lists for a window `width` pixels wide.
  void Layout(const Measure& measure, int width);

  // Window coordinates: the bar covers y 0 .. kHeight - 1.
  Result MouseDown(int x, int y);
  Result MouseUp(int x, int y);
  Result MouseMove(int x, int y);
  Result OnKey(Key key);
  Result Close();

  bool IsOpen() const { return m_nOpen >= 0; }
  int OpenPopup() const { return m_nOpen; }
  int HotItem() const { return m_nHot; }
  const std::vector<Popup>& Popups() const { return m_Popups; }
  bool Selectable(const Item& item) const { return !item.separator && IsEnabled(item.id); }

 private:
  int CaptionAt(int x, int y) const;
  int ItemAt(int x, int y) const;
  Result Open(int popup, bool hotFirst);
  Result Choose(int item);
  int NextSelectable(int from, int step) const;

  std::vector<Popup> m_Popups;
  std::set<uint32_t> m_Disabled;
  bool m_bAttached = false;
  int m_nOpen = -1;
  int m_nHot = -1;
};

}  // namespace plat
