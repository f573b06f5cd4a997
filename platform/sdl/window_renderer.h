// What the window shows, drawn with one SDL renderer on the main thread: the
// client area and, when a menu is attached, the menu bar above it with the
// open popup over the client area.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/sdl/menu_bar.h"
#include "platform/sdl/ui_font.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Rect;

namespace plat {

class WindowRenderer {
 public:
  WindowRenderer() = default;
  ~WindowRenderer() { Release(); }
  WindowRenderer(const WindowRenderer&) = delete;
  WindowRenderer& operator=(const WindowRenderer&) = delete;

  // Accelerated where the driver has it, else software (always software when
  // `softwareOnly`, as on the offscreen driver).
  bool Create(SDL_Window* window, bool softwareOnly);
  void Release();

  // Places the bar's captions and lists with the font's widths.
  void LayoutMenu(MenuBar& bar, int windowWidth);
  // Draws the whole window and presents it. The window is `width` x `height`;
  // the bar takes the top MenuBar::kHeight rows when it is attached.
  void Render(const MenuBar& bar, int width, int height);
  // Render, then the drawn window read back as 0xAARRGGBB rows.
  bool Capture(const MenuBar& bar, int width, int height, std::vector<uint32_t>* pixels);

 private:
  void Draw(const MenuBar& bar, int width, int height);
  // The client area. Black until a picture is handed to the window.
  void DrawClient(const SDL_Rect& client);
  void DrawBar(const MenuBar& bar, int width);
  void DrawPopup(const MenuBar& bar);
  void DrawText(const std::string& utf8, const MenuRect& box, int padLeft, uint32_t rgb);
  void Fill(const MenuRect& r, uint32_t rgb);

  SDL_Renderer* m_pRenderer = nullptr;
  UiFont m_Font;
};

}  // namespace plat
