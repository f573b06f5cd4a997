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
struct SDL_Surface;
struct SDL_Texture;

namespace plat {

// What is drawn over the client area, under the menu's popup.
class ClientOverlay {
 public:
  virtual ~ClientOverlay() = default;
  virtual void Draw(SDL_Renderer* renderer, const SDL_Rect& client) = 0;
  // Draw would draw nothing.
  virtual bool Empty() const = 0;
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
  // Draws the window and presents it. The window is `width` x `height`; the
  // bar takes the top MenuBar::kHeight rows when it is attached. `whole`:
  // something besides the pictures changed (the bar, an expose, a box), and
  // all of the window is drawn again. Otherwise, where the window keeps its
  // pixels between frames (the software renderer draws on the window's own
  // surface) and nothing else of it changed, only the picture's changed
  // rectangles are drawn and sent to the screen.
  void Render(const MenuBar& bar, int width, int height, bool whole);
  // Render, then the drawn window read back as 0xAARRGGBB rows.
  bool Capture(const MenuBar& bar, int width, int height, bool whole,
               std::vector<uint32_t>* pixels);

 private:
  struct Area {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Area&) const = default;
  };
  static SDL_Rect Sdl(const Area& a);
  // What a frame draws around the picture's changes. A frame laid out as the
  // one before may draw the changes alone.
  struct Layout {
    int width = 0, height = 0;
    bool fits = false;  // the target is `width` x `height`
    Area client;
    Area picture;  // where the picture lands, empty while it is not shown
    bool cover = false;
    bool operator==(const Layout&) const = default;
  };

  // Takes the pictures' changes into their textures and draws; true when
  // only the picture's changed rectangles (m_Changes) were drawn.
  bool Draw(const MenuBar& bar, int width, int height, bool whole);
  // The window's surface when the picture's changes may go straight onto it
  // as they are taken, else null.
  SDL_Surface* SurfaceForChanges(const MenuBar& bar, const Layout& now);
  // A changed rectangle of the picture onto `surface`, within the client area.
  void CopyChange(SDL_Surface* surface, const Layout& now, const uint32_t* rows, int pitch,
                  const RECT& r);
  void DrawWhole(const MenuBar& bar, const Layout& now);
  void Present(const MenuBar& bar, bool changesOnly);
  // The client area: black, with the picture where it was last shown and
  // the cover, when shown, stretched over all of it.
  void DrawClient(const Layout& now);
  // The frame's texture, made (and all of the frame counted as changed) when
  // missing and the frame is shown; null without one.
  SDL_Texture* TextureFor(PictureFrame* frame, SDL_Texture** texture);
  void DrawBar(const MenuBar& bar, int width);
  void DrawPopup(const MenuBar& bar);
  void DrawText(const std::string& utf8, const MenuRect& box, int padLeft, uint32_t rgb);
  void Fill(const MenuRect& r, uint32_t rgb);
  void FillAround(const SDL_Rect& client, const SDL_Rect& picture);

  SDL_Renderer* m_pRenderer = nullptr;
  SDL_Texture* m_pPictureTexture = nullptr;  // streaming, 1024 x 600, m_nPictureFormat
  SDL_Texture* m_pCoverTexture = nullptr;    // the same
  uint32_t m_nPictureFormat = 0;             // the window's own where it is B, G, R, x
  bool m_bKeepsPixels = false;  // the software renderer: its target is the window surface
  Layout m_Last;                // of the last frame drawn
  bool m_bLastValid = false;    // m_Last is what the window shows
  std::vector<Area> m_Changes;  // what the last frame copied onto the surface, in the window
  PictureFrame* m_pPicture = nullptr;
  PictureFrame* m_pCover = nullptr;
  ClientOverlay* m_pOverlay = nullptr;
  UiFont m_Font;
};

}  // namespace plat
