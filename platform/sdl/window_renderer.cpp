#include "platform/sdl/window_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace plat {

namespace {

constexpr int kFontPixels = 12;

constexpr uint32_t kFace = 0xF0F0F0;
constexpr uint32_t kText = 0x000000;
constexpr uint32_t kGrayText = 0x8D8D8D;
constexpr uint32_t kHighlight = 0x3399FF;
constexpr uint32_t kHighlightText = 0xFFFFFF;
constexpr uint32_t kListBorder = 0x808080;
constexpr uint32_t kSeparator = 0xA0A0A0;

void SetColor(SDL_Renderer* r, uint32_t rgb) {
  SDL_SetRenderDrawColor(r, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                         static_cast<Uint8>(rgb), 0xFF);
}

void Update(SDL_Texture* texture, const uint32_t* rows, int pitch, const RECT& r) {
  const SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
  SDL_UpdateTexture(texture, &area, rows, pitch);
}

}  // namespace

bool WindowRenderer::SoftwareIsCheapest() {
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) return false;
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().starts_with("renderD")) return false;
  return true;
}

bool WindowRenderer::Create(SDL_Window* window, bool softwareOnly) {
  Release();
  if (!softwareOnly) {
    m_pRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  }
  if (m_pRenderer == nullptr) {
    m_pRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (m_pRenderer == nullptr) {
    std::fprintf(stderr, "qel: no renderer for the window: %s\n", SDL_GetError());
    return false;
  }
  // The software renderer draws on the window's surface, which keeps its
  // pixels from frame to frame and sends the rectangles asked for to the
  // screen; an accelerated one's back buffer is undefined after a present.
  SDL_RendererInfo info{};
  m_bKeepsPixels = SDL_GetRendererInfo(m_pRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // B, G, R, x bytes in memory are ARGB8888 and RGB888 alike on a
  // little-endian machine; in the window's own format the picture is drawn
  // by a plain copy instead of a conversion of every pixel.
  m_nPictureFormat = SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888
                                                                                : SDL_PIXELFORMAT_ARGB8888;
  if (!m_Font.Open(kFontPixels)) {
    std::fputs("qel: no Japanese font found; the menu bar is drawn without text\n", stderr);
  }
  return true;
}

void WindowRenderer::Release() {
  m_Font.ForgetTextures();
  ResetPictureTexture();
  if (m_pRenderer != nullptr) SDL_DestroyRenderer(m_pRenderer);
  m_pRenderer = nullptr;
}

void WindowRenderer::LayoutMenu(MenuBar& bar, int windowWidth) {
  bar.Layout([this](const std::string& s) { return m_Font.Measure(s); }, windowWidth);
}

void WindowRenderer::Render(const MenuBar& bar, int width, int height, bool whole) {
  if (m_pRenderer == nullptr) return;
  Present(bar, Draw(bar, width, height, whole));
}

bool WindowRenderer::Capture(const MenuBar& bar, int width, int height, bool whole,
                             std::vector<uint32_t>* pixels) {
  if (m_pRenderer == nullptr || width <= 0 || height <= 0) return false;
  const bool changesOnly = Draw(bar, width, height, whole);
  pixels->assign(static_cast<size_t>(width) * height, 0);
  SDL_Rect all{0, 0, width, height};
  bool ok = SDL_RenderReadPixels(m_pRenderer, &all, SDL_PIXELFORMAT_ARGB8888, pixels->data(),
                                 width * 4) == 0;
  Present(bar, changesOnly);
  return ok;
}

SDL_Rect WindowRenderer::Sdl(const Area& a) { return SDL_Rect{a.x, a.y, a.w, a.h}; }

bool WindowRenderer::Draw(const MenuBar& bar, int width, int height, bool whole) {
  Layout now;
  now.width = width;
  now.height = height;
  int outW = 0, outH = 0;
  now.fits = SDL_GetRendererOutputSize(m_pRenderer, &outW, &outH) == 0 && outW == width && outH == height;
  const int top = bar.Attached() ? MenuBar::kHeight : 0;
  now.client = Area{0, top, width, height - top};
  now.picture = Area{now.client.x, now.client.y, 0, 0};
  if (SDL_Texture* cover = TextureFor(m_pCover, &m_pCoverTexture)) {
    m_pCover->Take([&](const RECT&, bool shown) { now.cover = shown; },
                   [cover](const uint32_t* rows, int pitch, const RECT& r) {
                     Update(cover, rows, pitch, r);
                   });
  }
  SDL_Surface* surface = nullptr;  // where the picture's changes go too, when they suffice
  m_Changes.clear();
  if (SDL_Texture* picture = TextureFor(m_pPicture, &m_pPictureTexture)) {
    m_pPicture->Take(
        [&](const RECT& dest, bool shown) {
          if (shown) {
            now.picture = Area{now.client.x + dest.left, now.client.y + dest.top,
                               std::max(dest.right - dest.left, 0), std::max(dest.bottom - dest.top, 0)};
          }
          if (!whole && m_bLastValid && now == m_Last) surface = SurfaceForChanges(bar, now);
        },
        [&](const uint32_t* rows, int pitch, const RECT& r) {
          Update(picture, rows, pitch, r);
          if (surface != nullptr) CopyChange(surface, now, rows, pitch, r);
        });
  }
  m_Last = now;
  m_bLastValid = true;
  if (surface != nullptr) return true;
  DrawWhole(bar, now);
  return false;
}

// The rest of the window stays as the last frame left it only on the
// window's own surface (the software renderer's target), and only while
// nothing is drawn over the picture or scaled from it. The picture's bytes
// are the surface's own there: a copy puts on it what the renderer's would.
SDL_Surface* WindowRenderer::SurfaceForChanges(const MenuBar& bar, const Layout& now) {
  if (!m_bKeepsPixels || !now.fits || now.cover || bar.IsOpen() ||
      (m_pOverlay != nullptr && !m_pOverlay->Empty()) || now.picture.w != kPictureWidth ||
      now.picture.h != kPictureHeight) {
    return nullptr;
  }
  SDL_RenderFlush(m_pRenderer);  // what the renderer drew before is on the surface before the copies
  SDL_Surface* s = SDL_GetWindowSurface(SDL_RenderGetWindow(m_pRenderer));
  const bool fits = s != nullptr && s->w == now.width && s->h == now.height &&
                    s->format->format == m_nPictureFormat && !SDL_MUSTLOCK(s);
  return fits ? s : nullptr;
}

void WindowRenderer::CopyChange(SDL_Surface* surface, const Layout& now, const uint32_t* rows, int pitch,
                                const RECT& r) {
  const SDL_Rect client = Sdl(now.client);
  const SDL_Rect to{now.picture.x + r.left, now.picture.y + r.top, r.right - r.left, r.bottom - r.top};
  SDL_Rect seen;
  if (!SDL_IntersectRect(&to, &client, &seen)) return;
  m_Changes.push_back(Area{seen.x, seen.y, seen.w, seen.h});
  if (seen.w * seen.h >= kPictureWidth * kPictureHeight / 2) {
    // The renderer's blit of the texture (which holds the change already)
    // streams past the cache: the cheaper way for most of the picture, and
    // the dearer by far for small rectangles.
    const SDL_Rect from{seen.x - to.x + r.left, seen.y - to.y + r.top, seen.w, seen.h};
    SDL_RenderCopy(m_pRenderer, m_pPictureTexture, &from, &seen);
    return;
  }
  const auto* from = reinterpret_cast<const uint8_t*>(rows) + (seen.y - to.y) * pitch + (seen.x - to.x) * 4;
  auto* into = static_cast<uint8_t*>(surface->pixels) + seen.y * surface->pitch + seen.x * 4;
  for (int y = 0; y < seen.h; ++y, from += pitch, into += surface->pitch) {
    std::memcpy(into, from, static_cast<size_t>(seen.w) * 4);
  }
}

void WindowRenderer::Present(const MenuBar& bar, bool changesOnly) {
  if (changesOnly) {
    SDL_RenderFlush(m_pRenderer);  // the blits of wide changes
    std::array<SDL_Rect, ChangedArea::kMaxRects> rects;  // as many as one Take gives at most
    const int count = static_cast<int>(std::min(m_Changes.size(), rects.size()));
    std::transform(m_Changes.begin(), m_Changes.begin() + count, rects.begin(), Sdl);
    SDL_Window* window = SDL_RenderGetWindow(m_pRenderer);
    if (count == 0 || SDL_UpdateWindowSurfaceRects(window, rects.data(), count) == 0) return;
    // The window's surface was given up under the renderer (the window
    // changed size): all of it is drawn on the new one.
    Layout again = m_Last;
    again.fits = false;  // a new surface holds nothing yet
    DrawWhole(bar, again);
  }
  SDL_RenderPresent(m_pRenderer);
}

// The bar and the client area between them cover the window: only a target
// of another size (while the window changes size) is cleared first.
void WindowRenderer::DrawWhole(const MenuBar& bar, const Layout& now) {
  if (!now.fits) {
    SetColor(m_pRenderer, 0x000000);
    SDL_RenderClear(m_pRenderer);
  }
  DrawClient(now);
  if (m_pOverlay != nullptr) m_pOverlay->Draw(m_pRenderer, Sdl(now.client));
  if (bar.Attached()) {
    DrawBar(bar, now.width);
    if (bar.IsOpen()) DrawPopup(bar);
  }
}

void WindowRenderer::ResetPictureTexture() {
  for (SDL_Texture** t : {&m_pPictureTexture, &m_pCoverTexture}) {
    if (*t != nullptr) SDL_DestroyTexture(*t);
    *t = nullptr;
  }
  for (PictureFrame* f : {m_pPicture, m_pCover})
    if (f != nullptr) f->MarkAllChanged();
  m_bLastValid = false;
}

SDL_Texture* WindowRenderer::TextureFor(PictureFrame* frame, SDL_Texture** texture) {
  if (frame == nullptr) return nullptr;
  if (*texture == nullptr) {
    // A picture not shown needs no texture yet (the cover mostly never is, and
    // the picture not before the first frame): its changes may go, since the
    // texture is filled whole when it is made.
    bool shown = false;
    frame->Take([&](const RECT&, bool isShown) { shown = isShown; }, [](const uint32_t*, int, const RECT&) {});
    if (!shown) return nullptr;
    *texture = SDL_CreateTexture(m_pRenderer, m_nPictureFormat, SDL_TEXTUREACCESS_STREAMING,
                                 kPictureWidth, kPictureHeight);
    if (*texture == nullptr) {
      std::fprintf(stderr, "qel: no texture for the picture: %s\n", SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(*texture, SDL_BLENDMODE_NONE);  // the fourth byte is ignored
    frame->MarkAllChanged();
  }
  return *texture;
}

void WindowRenderer::DrawClient(const Layout& now) {
  const SDL_Rect client = Sdl(now.client);
  FillAround(client, Sdl(now.picture));
  SDL_RenderSetClipRect(m_pRenderer, &client);
  if (now.picture.w > 0 && now.picture.h > 0) {
    const SDL_Rect to = Sdl(now.picture);
    bool stretched = to.w != kPictureWidth || to.h != kPictureHeight;
    SDL_SetTextureScaleMode(m_pPictureTexture, stretched ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_RenderCopy(m_pRenderer, m_pPictureTexture, nullptr, &to);
  }
  if (now.cover) {
    SDL_SetTextureScaleMode(m_pCoverTexture, SDL_ScaleModeLinear);
    SDL_RenderCopy(m_pRenderer, m_pCoverTexture, nullptr, &client);
  }
  SDL_RenderSetClipRect(m_pRenderer, nullptr);
}

// Black wherever the picture does not reach: the bands above and below it,
// and beside it between them.
void WindowRenderer::FillAround(const SDL_Rect& client, const SDL_Rect& picture) {
  SetColor(m_pRenderer, 0x000000);
  SDL_Rect inside;
  if (!SDL_IntersectRect(&client, &picture, &inside)) {
    SDL_RenderFillRect(m_pRenderer, &client);
    return;
  }
  const int right = client.x + client.w, bottom = client.y + client.h;
  const SDL_Rect bands[4] = {
      {client.x, client.y, client.w, inside.y - client.y},
      {client.x, inside.y + inside.h, client.w, bottom - inside.y - inside.h},
      {client.x, inside.y, inside.x - client.x, inside.h},
      {inside.x + inside.w, inside.y, right - inside.x - inside.w, inside.h},
  };
  for (const SDL_Rect& band : bands)
    if (band.w > 0 && band.h > 0) SDL_RenderFillRect(m_pRenderer, &band);
}

void WindowRenderer::Fill(const MenuRect& r, uint32_t rgb) {
  SetColor(m_pRenderer, rgb);
  SDL_Rect rect{r.x, r.y, r.w, r.h};
  SDL_RenderFillRect(m_pRenderer, &rect);
}

void WindowRenderer::DrawText(const std::string& utf8, const MenuRect& box, int padLeft,
                              uint32_t rgb) {
  int w = 0;
  int h = 0;
  SDL_Texture* text = m_Font.Text(m_pRenderer, utf8, &w, &h);
  if (text == nullptr) return;
  SDL_SetTextureColorMod(text, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                         static_cast<Uint8>(rgb));
  SDL_Rect dst{box.x + padLeft, box.y + (box.h - h) / 2, w, h};
  SDL_RenderCopy(m_pRenderer, text, nullptr, &dst);
}

void WindowRenderer::DrawBar(const MenuBar& bar, int width) {
  Fill({0, 0, width, MenuBar::kHeight}, kFace);
  const auto& popups = bar.Popups();
  for (size_t i = 0; i < popups.size(); ++i) {
    bool open = static_cast<int>(i) == bar.OpenPopup();
    if (open) Fill(popups[i].caption, kHighlight);
    DrawText(popups[i].text, popups[i].caption, MenuBar::kCaptionPad, open ? kHighlightText : kText);
  }
}

void WindowRenderer::DrawPopup(const MenuBar& bar) {
  const MenuBar::Popup& popup = bar.Popups()[bar.OpenPopup()];
  Fill(popup.list, kListBorder);
  Fill({popup.list.x + 1, popup.list.y + 1, popup.list.w - 2, popup.list.h - 2}, kFace);
  for (size_t i = 0; i < popup.items.size(); ++i) {
    const MenuBar::Item& item = popup.items[i];
    if (item.separator) {
      Fill({item.rect.x + 2, item.rect.y + item.rect.h / 2, item.rect.w - 4, 1}, kSeparator);
      continue;
    }
    bool hot = static_cast<int>(i) == bar.HotItem();
    if (hot) Fill(item.rect, kHighlight);
    uint32_t color = !bar.Selectable(item) ? kGrayText : hot ? kHighlightText : kText;
    DrawText(item.text, item.rect, MenuBar::kItemPadLeft, color);
  }
}

}  // namespace plat
