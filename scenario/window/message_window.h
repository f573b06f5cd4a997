// The message windows the script's text and choices go to, the backlog
// view's own window record with its five buttons, the current window, the
// log line and the speaker name.
#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/scene/sprite.h"

// Positions inside a record are relative to the window's top-left corner
// unless said otherwise. Records are zero-filled when made.
struct CMsgWindow {
  uint8_t m_abDarken[3];           // backlog record only: R, G, B the scene darkens toward
  int16_t m_nX, m_nY, m_nW, m_nH;  // picture coordinates
  int8_t m_nDarkenPercent;         // backlog record only
  uint8_t m_nShown;                // 0 hidden by the player, 1 shown, 2 not shown yet
  int16_t m_nCursorX, m_nCursorY;  // where the next glyph goes
  int8_t m_nColumn, m_nLine;       // glyphs on the line, line on the page
  int8_t m_nCharGap, m_nLineGap;   // added to the font width and to the font size
  int8_t m_nCharsPerLine, m_nLinesPerPage;
  int16_t m_nOriginX, m_nOriginY;  // a page starts here
  uint8_t m_abFill[3];             // fill colour bytes from `wnd` 5; kept, not drawn
  int16_t m_nInnerX, m_nInnerY, m_nInnerW, m_nInnerH;
  uint8_t m_nOpacity;              // the window opacity when `wnd` 5 ran
  CSprite m_Frame;                 // frame image at an offset from the window; no name when none
  CSprite m_FpIcon;                // page-prompt icon, square cels, drawn as a still
  int32_t m_nFpMode;               // 0 fixed at the icon's position, -1 at the text cursor
  CSprite m_PpIcon;                // line-prompt icon, always at the text cursor
  CButton* m_pButtons;             // window buttons, linked through m_pNext
};

// The windows made by `wnd`, `g_nMsgWndCount` of them; g_nCurMsgWnd is the
// current one (-1 none).
extern CMsgWindow** g_ppMsgWnd;
extern int g_nMsgWndCount;
extern int g_nCurMsgWnd;

// The backlog view's record and its buttons: 0 previous page, 1 next page,
// 2 oldest page, 3 newest page, 4 close. Made at start-up with their defaults
// (MakeBacklogWindow) and freed at teardown.
constexpr int kBacklogButtons = 5;
extern CMsgWindow* g_pBacklogWnd;
extern CButton* g_apBacklogBtn[kBacklogButtons];
void MakeBacklogWindow();
void FreeBacklogWindow();

// The current window, or null when none is set.
CMsgWindow* CurrentMsgWindow();

// The text cursor back to the window's text origin, column and line 0.
void ResetTextPosition(CMsgWindow* window);

constexpr size_t kLogLineSize = 65536;
constexpr size_t kSpeakerSize = 64;

// The raw text shown since the last page, escapes included.
extern char* const g_pLogLine;
extern char g_szSpeaker[kSpeakerSize];
// Opening brackets of the message not yet closed; the speaker ends at 0.
extern int g_nQuoteDepth;
constexpr size_t kVoiceNameSize = 32;
// The voice of the current message, kept for its backlog entry.
extern char g_szVoiceName[kVoiceNameSize];
// 1 when the previous message ended without a prompt (\i).
extern int g_bNoPromptEnd;
// When the typewriter drew its last glyph (the pace of text speeds 0 to 2).
extern uint32_t g_dwLastGlyphTime;
