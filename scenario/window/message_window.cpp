/*
 * Defines the message-window globals and the backlog view's own record with its buttons.
 * CurrentMsgWindow bounds-checks the index into the window table. MakeBacklogWindow and
 * FreeBacklogWindow pair up at start-up and teardown.
 */
#include "scenario/window/message_window.h"

#include <cstdlib>

#include "scenario/window/msg_window_table.h"

namespace {

// Storage behind g_pLogLine, a fixed pointer to it.
char s_LogLine[kLogLineSize];

}  // namespace

CMsgWindow** g_ppMsgWnd = nullptr;
int g_nMsgWndCount = 0;
int g_nCurMsgWnd = -1;
char* const g_pLogLine = s_LogLine;
char g_szSpeaker[kSpeakerSize];
int g_nQuoteDepth = 0;
char g_szVoiceName[kVoiceNameSize];
int g_bNoPromptEnd = 0;
uint32_t g_dwLastGlyphTime = 0;
CMsgWindow* g_pBacklogWnd = nullptr;
CButton* g_apBacklogBtn[kBacklogButtons] = {};

CMsgWindow* CurrentMsgWindow() {
  // With no table or an index out of range, including -1, the result is null.
  if (!g_ppMsgWnd || g_nCurMsgWnd < 0 || g_nCurMsgWnd >= g_nMsgWndCount) return nullptr;
  return g_ppMsgWnd[g_nCurMsgWnd];
}

void ResetTextPosition(CMsgWindow* window) {
  window->m_nColumn = window->m_nLine = 0;
  window->m_nCursorX = window->m_nOriginX;
  window->m_nCursorY = window->m_nOriginY;
}

// The backlog view covers the picture, the scene darkened by 32 % toward
// black, with pages of 20 lines of 24 characters.
void MakeBacklogWindow() {
  // A second call keeps the existing record and only makes the buttons still missing.
  if (!g_pBacklogWnd) {
    auto* w = static_cast<CMsgWindow*>(std::calloc(1, sizeof(CMsgWindow)));
    // If the record cannot be allocated, the buttons are not made either.
    if (!w) return;
    w->m_nW = 1024;
    w->m_nH = 600;
    w->m_nDarkenPercent = 32;
    w->m_nOriginX = w->m_nCursorX = 30;
    w->m_nOriginY = w->m_nCursorY = 24;
    w->m_nLineGap = 3;
    w->m_nCharsPerLine = 24;
    w->m_nLinesPerPage = 20;
    g_pBacklogWnd = w;
  }
  for (CButton*& button : g_apBacklogBtn)
    if (!button) button = static_cast<CButton*>(std::calloc(1, sizeof(CButton)));
}

void FreeBacklogWindow() {
  // FreeWindowPictures reads the record, hence the null check; free itself accepts null.
  if (g_pBacklogWnd) FreeWindowPictures(g_pBacklogWnd);
  std::free(g_pBacklogWnd);
  g_pBacklogWnd = nullptr;
  for (CButton*& button : g_apBacklogBtn) {
    if (button) FreeSpritePictures(button);
    std::free(button);
    button = nullptr;
  }
}
