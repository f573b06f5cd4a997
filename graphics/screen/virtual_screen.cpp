/*
 * Creates, views, copies and clears the 1024 x 600 32-bit screens the scene is composed in. Each
 * screen owns zero-filled pixels and a device-context record that describes those same pixels.
 * VsCreateAll builds the four global screens, registers their pixels by role and binds the two
 * global CBuffer views. VsReleaseAll undoes this, clearing the presented screen and the views
 * before any pixels are freed. Copies and fills work through CBuffer views made on the spot, with
 * the global MMX flag attached.
 */
#include "graphics/screen/virtual_screen.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "frame/sjis_text.h"
#include "graphics/text/anti_font.h"
#include "graphics/app_graphics.h"
#include "graphics/picture/blit.h"
#include "graphics/picture/int_range.h"
#include "graphics/picture/screen_scissor.h"
#include "graphics/picture/vs_clip.h"
#include "platform/platform.h"
#include "platform/system/zero_pages.h"

VirtualScreen* g_pVsFront = nullptr;
VirtualScreen* g_pVsClean = nullptr;
VirtualScreen* g_pVsScene = nullptr;
VirtualScreen* g_pVsBase = nullptr;
uint8_t* g_pVsFrontBits = nullptr;
uint8_t* g_pVsCleanBits = nullptr;
uint8_t* g_pVsSceneBits = nullptr;
uint8_t* g_pVsBaseBits = nullptr;

HDC g_hScreenDC = nullptr;
// Bits per pixel of the screens VsCreate makes; VsCreateAll sets it to 32.
int g_nVsBpp = 32;
VirtualScreen* g_pVsPresent = nullptr;
// Constructed in this order.
CBuffer g_FrontBufferView;
CBuffer g_SceneBufferView;
CCriticalSection g_csScreen;

namespace {

// The window's device context: text state only.
HDC__ g_WindowDC;

void ReportCreateError() {
  plat::IPlatform& p = plat::Get();
  p.MessageBox(p.GetActiveWindow(), SjisText(u8"VirtualScreen生成エラー"), SjisText(u8"vsライブラリエラー"), MB_OK);
}

VirtualScreen* CreateInto(uint8_t** ppBits) {
  VirtualScreen* s = VsCreate();
  *ppBits = s ? s->m_pBits : nullptr;
  return s;
}

void ReleaseFrom(VirtualScreen** pp, uint8_t** ppBits) {
  VsRelease(*pp);
  *pp = nullptr;
  *ppBits = nullptr;
}

void BindView(CBuffer* pView, const VirtualScreen* pScreen) {
  if (pScreen) {
    VsMakeView(pScreen, pView);
  } else {
    // An empty header, so the view no longer refers to freed pixels; the MMX flag is attached in
    // either case.
    SetupBufferHeader(pView, 0, 0, 32, nullptr);
  }
  pView->m_pMmxFlag = &AppGraphics().m_bUseMmx;
}

}  // namespace

VirtualScreen* VsCreate() {
  auto* s = new (std::nothrow) VirtualScreen{};
  if (!s) {
    ReportCreateError();
    return nullptr;
  }
  const int bytesPerPixel = g_nVsBpp / 8;
  BITMAPINFOHEADER& h = s->m_Header;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = kVsWidth;
  // A negative height makes the bitmap top-down: row 0 is the top of the picture.
  h.biHeight = -kVsHeight;
  h.biPlanes = 1;
  h.biBitCount = static_cast<uint16_t>(g_nVsBpp);
  // At 32 bits this is 4 * 1024 * 600 = 2457600 bytes, and calloc leaves them black with alpha 0.
  h.biSizeImage = static_cast<uint32_t>(bytesPerPixel) * kVsWidth * kVsHeight;
  // A depth below 8 bits gives 0 bytes per pixel, no pixels, and the failure path below.
  s->m_pBits = bytesPerPixel > 0 ? static_cast<uint8_t*>(std::calloc(1, h.biSizeImage)) : nullptr;
  s->m_hDC = s->m_pBits ? new (std::nothrow) HDC__{} : nullptr;
  if (!s->m_hDC) {
    ReportCreateError();
    // Reached when either the pixel block or the context record could not be made; std::free of a
    // null pointer does nothing.
    std::free(s->m_pBits);
    delete s;
    return nullptr;
  }
  // The bitmap handle is the pixel pointer itself.
  s->m_hBitmap = reinterpret_cast<HBITMAP>(s->m_pBits);
  HDC__& dc = *s->m_hDC;
  dc.pBits = s->m_pBits;
  dc.nWidth = kVsWidth;
  dc.nHeight = kVsHeight;
  dc.nStride = bytesPerPixel * kVsWidth;
  dc.nBytesPerPixel = bytesPerPixel;
  return s;
}

void VsRelease(VirtualScreen* pScreen) {
  if (!pScreen) return;
  // The font is deleted first, while the screen's context record still exists.
  VsDeleteFont(pScreen);
  delete pScreen->m_hDC;
  std::free(pScreen->m_pBits);
  delete pScreen;
}

void VsCreateAll(HWND hwnd) {
  // A second start-up in one process must not lose the first one's screens.
  VsReleaseAll();
  // The window's context is reset to an empty record before the font is set up on it.
  g_WindowDC = HDC__{};
  g_hScreenDC = &g_WindowDC;
  g_nVsBpp = 32;
  // Creation order is base, scene, clean, front, and release in VsReleaseAll takes another order;
  // a screen that fails stays null.
  g_pVsBase = CreateInto(&g_pVsBaseBits);
  g_pVsScene = CreateInto(&g_pVsSceneBits);
  g_pVsClean = CreateInto(&g_pVsCleanBits);
  g_pVsFront = CreateInto(&g_pVsFrontBits);
  RegisterScreenPixels(g_pVsFrontBits, ScreenRole::kFront);
  RegisterScreenPixels(g_pVsBaseBits, ScreenRole::kBase);
  for (const uint8_t* behind : {g_pVsSceneBits, g_pVsCleanBits}) RegisterScreenPixels(behind, ScreenRole::kBehind);
  VsBindBuffers(g_pVsFront, g_pVsScene, hwnd);
  // The front screen is presented unless g_pVsPresent is pointed elsewhere.
  g_pVsPresent = g_pVsFront;
}

void VsReleaseAll() {
  g_pVsPresent = nullptr;
  // Presentation and the pixel registry let go before any screen is freed.
  ForgetScreenPixels();
  // No view may outlive the pixels it shows.
  BindView(&g_FrontBufferView, nullptr);
  BindView(&g_SceneBufferView, nullptr);
  ReleaseFrom(&g_pVsFront, &g_pVsFrontBits);
  ReleaseFrom(&g_pVsBase, &g_pVsBaseBits);
  ReleaseFrom(&g_pVsScene, &g_pVsSceneBits);
  ReleaseFrom(&g_pVsClean, &g_pVsCleanBits);
  g_AntiFont.Release();
  g_hScreenDC = nullptr;
}

void VsBindBuffers(VirtualScreen* pFront, VirtualScreen* pScene, HWND hwnd) {
  g_AntiFont.Init(g_hScreenDC, hwnd);
  BindView(&g_FrontBufferView, pFront);
  BindView(&g_SceneBufferView, pScene);
}

void VsMakeView(const VirtualScreen* pScreen, CBuffer* pView) {
  const BITMAPINFOHEADER& h = pScreen->m_Header;
  // The height is taken as its absolute value, because VsCreate stores it negative.
  SetupBufferHeader(pView, h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight, h.biBitCount, pScreen->m_pBits);
}

void VsCopyRect(int left, int top, int right, int bottom, int dx, int dy, const VirtualScreen* pSrc,
                VirtualScreen* pDst) {
  if (!pSrc || !pDst) return;
  CBuffer src;
  CBuffer dst;
  VsMakeView(pSrc, &src);
  VsMakeView(pDst, &dst);
  src.m_pMmxFlag = dst.m_pMmxFlag = &AppGraphics().m_bUseMmx;
  // In place or moved, the copy is memory here, clipped to both pictures on
  // every edge; 64-bit, since the edges may lie anywhere.
  int64_t sx = left, sy = top, x = dx, y = dy;
  // The rectangle is inclusive: left 10 and right 19 give a width of 10.
  int64_t w = int64_t{right} - left + 1, h = int64_t{bottom} - top + 1;
  // Nothing is copied when CutSpan leaves no span on either axis.
  if (!CutSpan(sx, x, w, src.Width(), dst.Width()) || !CutSpan(sy, y, h, src.Height(), dst.Height())) return;
  CopyBufferRect(&dst, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h), &src,
                 static_cast<int>(sx), static_cast<int>(sy));
}

void VsClear(VirtualScreen* pScreen, COLORREF color) {
  // Only 32-bit screens are filled.
  if (!pScreen || pScreen->m_Header.biBitCount != 32) return;
  CBuffer view;
  VsMakeView(pScreen, &view);
  FillRectBuf(&view, 0, 0, view.Width(), view.Height(), color);
}

void VsClearToBlack(VirtualScreen* pScreen) {
  if (!pScreen || pScreen->m_Header.biBitCount != 32 || !pScreen->m_pBits) return;
  // Skipped when the screen has no pixels. Afterwards the other code is told that the screens were
  // rewritten.
  plat::ZeroPages(pScreen->m_pBits, pScreen->m_Header.biSizeImage);
  NoteScreensRewritten();
}

void VsClearAround(VirtualScreen* pScreen, COLORREF color, int x, int y, int w, int h) {
  if (!pScreen || pScreen->m_Header.biBitCount != 32) return;
  CBuffer view;
  VsMakeView(pScreen, &view);
  VsClipRect r{x, y, w, h, 0, 0};
  // When the rectangle clips away entirely, the whole screen is filled.
  if (!VsClip(r, view.Width(), view.Height())) return FillRectBuf(&view, 0, 0, view.Width(), view.Height(), color);
  // Four bands around the clipped rectangle: with r.dx 100, r.dy 50, r.w 824 and r.h 500, the top
  // band is 1024 x 50, the left 100 x 500, the right starts at 924 and is 100 wide, and the bottom
  // starts at 550 and is 50 high.
  FillRectBuf(&view, 0, 0, view.Width(), r.dy, color);
  FillRectBuf(&view, 0, r.dy, r.dx, r.h, color);
  FillRectBuf(&view, r.dx + r.w, r.dy, view.Width() - r.dx - r.w, r.h, color);
  FillRectBuf(&view, 0, r.dy + r.h, view.Width(), view.Height() - r.dy - r.h, color);
}
