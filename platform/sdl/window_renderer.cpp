#include "platform/sdl/window_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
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

void WindowRenderer::Render(const MenuBar& bar, int width, int height) {
  if (m_pRenderer == nullptr) return;
  Draw(bar, width, height);
  SDL_RenderPresent(m_pRenderer);
}

bool WindowRenderer::Capture(const MenuBar& bar, int width, int height,
                             std::vector<uint32_t>* pixels) {
  if (m_pRenderer == nullptr || width <= 0 || height <= 0) return false;
  Draw(bar, width, height);
  pixels->assign(static_cast<size_t>(width) * height, 0);
  SDL_Rect all{0, 0, width, height};
  bool ok = SDL_RenderReadPixels(m_pRenderer, &all, SDL_PIXELFORMAT_ARGB8888, pixels->data(),
                                 width * 4) == 0;
  SDL_RenderPresent(m_pRenderer);
  return ok;
}

// The bar and the client area between them cover the window: only a target
// of another size (while the window changes size) is cleared first.
void WindowRenderer::Draw(const MenuBar& bar, int width, int height) {
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(m_pRenderer, &outW, &outH) != 0 || outW != width || outH != height) {
    SetColor(m_pRenderer, 0x000000);
    SDL_RenderClear(m_pRenderer);
  }
  int top = bar.Attached() ? MenuBar::kHeight : 0;
  const SDL_Rect client{0, top, width, height - top};
  DrawClient(client);
  if (m_pOverlay != nullptr) m_pOverlay->Draw(m_pRenderer, client);
  if (bar.Attached()) {
    DrawBar(bar, width);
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
}

bool WindowRenderer::Refresh(PictureFrame* frame, SDL_Texture** texture, RECT* dest, bool* shown) {
  *shown = false;
  if (frame == nullptr) return false;
  // A picture not shown needs no texture yet (the cover mostly never is, and
  // the picture not before the first frame): its changes may go, since the
  // texture is filled whole when it is made.
  if (*texture == nullptr && !frame->Take([](const uint32_t*, int, const RECT&) {}, dest)) return false;
  if (*texture == nullptr) {
    *texture = SDL_CreateTexture(m_pRenderer, m_nPictureFormat, SDL_TEXTUREACCESS_STREAMING,
                                 kPictureWidth, kPictureHeight);
    if (*texture == nullptr) {
      std::fprintf(stderr, "qel: no texture for the picture: %s\n", SDL_GetError());
      return false;
    }
    SDL_SetTextureBlendMode(*texture, SDL_BLENDMODE_NONE);  // the fourth byte is ignored
    frame->MarkAllChanged();
  }
  SDL_Texture* t = *texture;
  *shown = frame->Take(
      [t](const uint32_t* rows, int pitch, const RECT& r) {
        SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
        SDL_UpdateTexture(t, &area, rows, pitch);
      },
      dest);
  return true;
}

void WindowRenderer::DrawClient(const SDL_Rect& client) {
  RECT dest;
  bool shown;
  SDL_Rect to{client.x, client.y, 0, 0};  // where the picture lands
  if (Refresh(m_pPicture, &m_pPictureTexture, &dest, &shown) && shown) {
    to = SDL_Rect{client.x + dest.left, client.y + dest.top, std::max(dest.right - dest.left, 0),
                  std::max(dest.bottom - dest.top, 0)};
  }
  FillAround(client, to);
  SDL_RenderSetClipRect(m_pRenderer, &client);
  if (to.w > 0 && to.h > 0) {
    bool stretched = to.w != kPictureWidth || to.h != kPictureHeight;
    SDL_SetTextureScaleMode(m_pPictureTexture, stretched ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_RenderCopy(m_pRenderer, m_pPictureTexture, nullptr, &to);
  }
  if (Refresh(m_pCover, &m_pCoverTexture, &dest, &shown) && shown) {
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
