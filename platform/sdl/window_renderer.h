// What the window shows, drawn with one SDL renderer on the main thread: the
// client area and, when a menu is attached, the menu bar above it with the
// open popup over the client area.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/sdl/menu_bar.h"
#include "platform/sdl/picture_frame.h"
#include "platform/sdl/ui_font.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Texture;

namespace plat {

// What is drawn over the client area, under the menu's popup.
class ClientOverlay {
 public:
  virtual ~ClientOverlay() = default;
  virtual void Draw(SDL_Renderer* renderer, const SDL_Rect& client) = 0;
};

class WindowRenderer {
 public:
  WindowRenderer() = default;
  ~WindowRenderer() { Release(); }
  WindowRenderer(const WindowRenderer&) = delete;
  WindowRenderer& operator=(const WindowRenderer&) = delete;

  // Accelerated where the driver has it, else software (always software when
  // `softwareOnly`, as on the offscreen driver).
  bool Create(SDL_Window* window, bool softwareOnly);
  // True where OpenGL could only be a software rasteriser (no DRI render
  // node) and the user named no renderer (SDL_RENDER_DRIVER): SDL's own
  // software renderer is then cheaper in memory and time.
  static bool SoftwareIsCheapest();
  void Release();

  // The picture the client area shows (owned by the caller, outlives this).
  void SetPicture(PictureFrame* picture) { m_pPicture = picture; }
  void SetOverlay(ClientOverlay* overlay) { m_pOverlay = overlay; }
  // A picture of its own stretched over the client area above the picture,
  // while it is shown (owned by the caller, outliving this).
  void SetCover(PictureFrame* cover) { m_pCover = cover; }
  // The renderer lost its textures: the picture's is made again and refilled.
  void ResetPictureTexture();

  // Places the bar's captions and lists with the font's widths.
  void LayoutMenu(MenuBar& bar, int windowWidth);
  // Draws the whole window and presents it. The window is `width` x `height`;
  // the bar takes the top MenuBar::kHeight rows when it is attached.
  void Render(const MenuBar& bar, int width, int height);
  // Render, then the drawn window read back as 0xAARRGGBB rows.
  bool Capture(const MenuBar& bar, int width, int height, std::vector<uint32_t>* pixels);

 private:
  void Draw(const MenuBar& bar, int width, int height);
  // The client area: black, with the picture where it was last shown and
  // the cover, when shown, stretched over all of it.
  void DrawClient(const SDL_Rect& client);
  // The frame's changes into its texture, made when missing and the frame is
  // shown; false without one.
  bool Refresh(PictureFrame* frame, SDL_Texture** texture, RECT* dest, bool* shown);
  void DrawBar(const MenuBar& bar, int width);
  void DrawPopup(const MenuBar& bar);
  void DrawText(const std::string& utf8, const MenuRect& box, int padLeft, uint32_t rgb);
  void Fill(const MenuRect& r, uint32_t rgb);
  void FillAround(const SDL_Rect& client, const SDL_Rect& picture);

  SDL_Renderer* m_pRenderer = nullptr;
  SDL_Texture* m_pPictureTexture = nullptr;  // streaming, 1024 x 600, m_nPictureFormat
  SDL_Texture* m_pCoverTexture = nullptr;    // the same
  uint32_t m_nPictureFormat = 0;             // the window's own where it is B, G, R, x
  PictureFrame* m_pPicture = nullptr;
  PictureFrame* m_pCover = nullptr;
  ClientOverlay* m_pOverlay = nullptr;
  UiFont m_Font;
};

}  // namespace plat
