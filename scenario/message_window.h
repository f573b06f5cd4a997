// The message windows the script's text and choices go to: the part of the
// window record the interpreter moves (text cursor, page grid, shown state),
// the current window, the log line and the speaker name.
#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/sprite.h"

struct CMsgWindow {
  int16_t m_nX, m_nY, m_nW, m_nH;  // picture coordinates
  uint8_t m_nShown;                // 0 hidden by the player, 1 shown, 2 not shown yet
  int16_t m_nCursorX, m_nCursorY;  // where the next glyph goes, relative to the window
  int8_t m_nColumn, m_nLine;       // glyphs on the line, line on the page
  int8_t m_nCharGap, m_nLineGap;   // added to the font width and to the font size
  int8_t m_nCharsPerLine, m_nLinesPerPage;
  int16_t m_nOriginX, m_nOriginY;  // a page starts here
  CSprite m_Frame;                 // frame image at an offset from the window; no name when none
  CSprite m_FpIcon;                // page-prompt icon, at a position relative to the window
  int32_t m_nFpMode;               // 0 fixed at the icon's position, -1 at the text cursor
  CSprite m_PpIcon;                // line-prompt icon, always at the text cursor
};

// The windows made by `wnd`, `g_nMsgWndCount` of them; g_nCurMsgWnd is the
// current one (-1 none).
extern CMsgWindow** g_ppMsgWnd;
extern int g_nMsgWndCount;
extern int g_nCurMsgWnd;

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
