// The records every image of the scene is held in: CSprite for sprites,
// frames and icons, CButton for buttons, and the lists of the scene's sprites
// and wait buttons. Records are zero-filled when made; the loader fills them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/gdi_types.h"

constexpr size_t kSpriteNameSize = 16;

// The part a sprite and a button share.
struct CSpriteHead {
  CSpriteHead* m_pNext;    // next in a message window's chain of window buttons
  int16_t m_nX, m_nY;      // top-left corner in the picture
  int16_t m_nWidth;
  int16_t m_nHeight;       // all cels stacked
  int8_t m_nLastCel;       // cels - 1; a cel is m_nHeight / (m_nLastCel + 1) rows
  int8_t m_nFormat;        // -8, 8, 24, 32, or ABM kinds 1 to 3
  uint8_t m_nBlend;        // 0 alpha, 1 add, 2 black, 3 white silhouette
  int8_t m_nCel;           // buttons: 0 normal, 1 hover, 2 pressed, 3 hidden
  RGBQUAD* m_pPalette;
  uint8_t* m_pPixels;
  uint8_t* m_pAlpha;       // format -8's alpha plane
  char m_szName[kSpriteNameSize];  // in use while the first byte is non-zero
};

struct CSprite : CSpriteHead {
  int8_t m_nClass;   // 0 normal, 1 to 127 system, 2 at the window opacity, bit 7 never drawn
  uint8_t m_nAnchor; // 0 left, 1 centre, 2 right, for the commands' positions
};

constexpr int kButtonHidden = 3;
constexpr size_t kButtonCommandSize = 204;
constexpr size_t kButtonCaptionSize = 256;

struct CButton : CSpriteHead {
  char m_szCommand[kButtonCommandSize];  // a window button's command; empty for wait buttons
  uint8_t m_bPressed;                    // 2 while the button's action runs
  CSprite* m_pTooltip;
  int16_t m_nCaptionDx, m_nCaptionDy;
  char m_szCaption[kButtonCaptionSize];  // Shift-JIS, may be empty
};

// The scene's sprites (index 0 the background) and the wait buttons.
extern CSprite** g_ppSprite;
extern int g_nSpriteCount;
extern CButton** g_ppButton;
extern int g_nButtonCount;

// Rows of one cel; a record with a broken cel count has one cel.
inline int CelHeight(const CSpriteHead& s) {
  return s.m_nLastCel > 0 ? s.m_nHeight / (s.m_nLastCel + 1) : s.m_nHeight;
}
