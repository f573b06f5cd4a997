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
  size_t m_nPixelBytes;  // size of m_pPixels, for reuse and bounds
};

// One layer of a layered (kind 2) animation: its sequence's length and
// position, whether it plays, the hold of a resting layer, and its rectangle
// relative to the sprite.
struct AbmLayerState {
  uint16_t m_nLength;
  uint16_t m_nPos;
  uint32_t m_bAnimate;  // 0 for a mouth layer until its voice starts
  uint16_t m_nHold;
  int32_t m_nX, m_nY, m_nW, m_nH;
};

// One picture of a layered animation: 32-bit pixels, rows of 4 * w bytes.
struct AbmPicture {
  int32_t m_nW, m_nH;
  uint8_t* m_pPixels;
};

struct CSprite : CSpriteHead {
  int8_t m_nClass;   // 0 normal, 1 to 127 system, 2 at the window opacity, bit 7 never drawn
  uint8_t m_nAnchor; // 0 left, 1 centre, 2 right, for the commands' positions
  // Animated kinds. The sequence table: m_nSeqCount records {u8, u8 mode,
  // u16 count k, k x u16 frame}, m_nSeqTableSize bytes in all.
  uint8_t* m_pSeqTable;
  uint32_t m_nSeqTableSize;
  uint16_t m_nFrames;
  uint16_t m_nSeqCount;  // kind 2: the layer count
  uint16_t m_nSeq;       // kinds 1 and 3: the sequence playing
  uint16_t m_nSeqPos;    // and the position in it
  // Kind 2: m_nSeqCount layers; m_nFrames frame pictures followed by the rest
  // pictures of layers 1 .. m_nSeqCount - 1.
  AbmLayerState* m_ppLayers;
  AbmPicture* m_ppFrames;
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

// Blocks of a record come from std::calloc and go back with std::free.
// Frees every block the record holds (palette, pixels, alpha, sequence
// table, layers and frame pictures) and clears their fields; the name,
// position, class and anchor stay.
void FreeSpritePictures(CSprite* sprite);
void FreeSpritePictures(CSpriteHead* sprite);

// A sprite in use whose format is not a still one: selector -1 any, n >= 0
// sprite n; in use of kind 2 (-2), 1 (-3) or 3 (-4). 1 or 0.
int HasAnimatedSprite(int selector);
// The picture formats of the animated ".abm" kinds.
inline bool IsAnimatedFormat(int format) { return format >= 1 && format <= 3; }
// The formats that never move; any other one counts as animated.
inline bool IsStillFormat(int format) { return format == 8 || format == -8 || format == 24 || format == 32; }

// Rows of one cel; a record with a broken cel count has one cel.
inline int CelHeight(const CSpriteHead& s) {
  return s.m_nLastCel > 0 ? s.m_nHeight / (s.m_nLastCel + 1) : s.m_nHeight;
}
