// The four 1024 x 600 pictures the scene is composed in, and what draws on
// them as a whole: copy, clear, present, fonts, glyphs and the two image
// routines of the sprite drawing. Only the main thread draws into them.
#pragma once
#include <cstdint>

#include "frame/critical_section.h"
#include "graphics/picture/buffer.h"
#include "graphics/gdi_types.h"

constexpr int kVsWidth = 1024;
constexpr int kVsHeight = 600;

// A plain record, zero-filled when made.
struct VirtualScreen {
  BITMAPINFOHEADER m_Header;
  HDC m_hDC;  // the screen's text state; its pixels are the screen's
  HBITMAP m_hBitmap;
  HBITMAP m_hOldBitmap;
  HFONT m_hFont;  // selected by VsCreateFont
  HFONT m_hOldFont;
  LOGFONTA m_LogFont;
  TEXTMETRICA m_TextMetric;
  uint32_t m_nGlyphBufSize;  // 10 x the 17-level bitmap size of 0x81A1
  const uint8_t* m_pGlyph;   // coverage cell of the glyph drawn last
  MAT2 m_Mat2;
  COLORREF m_crText;
  RGBQUAD m_Palette[256];  // VsDrawIndexed8's default palette
  uint8_t* m_pBits;        // 1024 x 600 pixels, rows of 4096 bytes
};

extern VirtualScreen* g_pVsFront;  // what is shown: the scene with windows and text
extern VirtualScreen* g_pVsClean;  // the scene without windows; a transition starts here
extern VirtualScreen* g_pVsScene;  // base plus waves, overlays, buttons, system sprites
extern VirtualScreen* g_pVsBase;   // background and normal sprites; a transition goes here
extern uint8_t* g_pVsFrontBits;
extern uint8_t* g_pVsCleanBits;
extern uint8_t* g_pVsSceneBits;
extern uint8_t* g_pVsBaseBits;

// The window's device context: it has no pixels of its own; what is
// presented on it goes to the platform.
extern HDC g_hScreenDC;
extern int g_nVsBpp;
extern VirtualScreen* g_pVsPresent;  // the screen VsPresent shows
extern CCriticalSection g_csScreen;  // held around each present
extern CBuffer g_FrontBufferView;
extern CBuffer g_SceneBufferView;  // the raster wave's output

// NULL after "VirtualScreen生成エラー" has been shown.
VirtualScreen* VsCreate();
void VsRelease(VirtualScreen* pScreen);
// The engine's start-up and teardown of the four screens, the views and the
// presented screen. A screen that fails stays NULL and start-up goes on.
void VsCreateAll(HWND hwnd);
void VsReleaseAll();

void VsBindBuffers(VirtualScreen* pFront, VirtualScreen* pScene, HWND hwnd);
// Rectangles are inclusive of right and bottom.
void VsCopyRect(int left, int top, int right, int bottom, int dx, int dy, const VirtualScreen* pSrc,
                VirtualScreen* pDst);
// DC NULL means g_hScreenDC. Built with the presentation. left and right are
// clamped to 0..1024, top and bottom to 0..600, dx and dy to 0..1024.
void VsPresent(HDC dc_or_null, int left, int top, int right, int bottom, int dx, int dy);
// The same with the clamped destination then shifted by the offsets: in full
// screen on a desktop that kept its own size they may pass 1024 themselves.
void VsPresentOffset(HDC dc_or_null, int left, int top, int right, int bottom, int dx, int dy, int offsetX,
                     int offsetY);
void VsClear(VirtualScreen* pScreen, COLORREF color);
// VsClear to black for the rare whole resets (start-up, the return to the
// title): the pages are handed back and read as black until drawn into, so a
// screen nothing draws on takes no memory.
void VsClearToBlack(VirtualScreen* pScreen);
// VsClear but for the w x h rectangle at (x, y), which a full copy is about to
// cover: the same picture for one fill of the margins.
void VsClearAround(VirtualScreen* pScreen, COLORREF color, int x, int y, int w, int h);

// Returns the 17-level bitmap size of 0x81A1 (0 for a NULL screen).
uint32_t VsCreateFont(VirtualScreen* pScreen, const char* faceName, int height);
// Selects the screen's previous font back and deletes its own.
void VsDeleteFont(VirtualScreen* pScreen);
void VsSetTextColor(VirtualScreen* pScreen, COLORREF color);
// The double-byte character at pText, anti-aliased, whole or not at all.
void VsDrawGlyph(const uint8_t* pText, int x, int y, VirtualScreen* pScreen);

// Index 0 is transparent; drawn pixels get alpha 0. pPalette NULL: the screen's.
void VsDrawIndexed8(const RGBQUAD* pPalette, const uint8_t* pImage, int x, int y, int width, int height,
                    VirtualScreen* pScreen);
void VsDrawImage32(const uint8_t* pImage, int width, int height, int x, int y, int bAdditive, int alpha,
                   VirtualScreen* pScreen);

// A CBuffer view on a screen's pixels (the stack views of the copies).
void VsMakeView(const VirtualScreen* pScreen, CBuffer* pView);
