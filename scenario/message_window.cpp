/*
 * Holds the window table, the current window index, and the log, speaker and voice buffers the
 * interpreter shares. CurrentMsgWindow gives null when the table is missing or the index is out of
 * range, so callers test its result rather than g_nCurMsgWnd.
 */
#include "scenario/message_window.h"

namespace {

char s_LogLine[kLogLineSize];

}  // namespace

CMsgWindow** g_ppMsgWnd = nullptr;
int g_nMsgWndCount = 0;
int g_nCurMsgWnd = -1;
// A constant pointer to the fixed buffer: callers write into it but cannot reseat it.
char* const g_pLogLine = s_LogLine;
char g_szSpeaker[kSpeakerSize];
int g_nQuoteDepth = 0;
char g_szVoiceName[kVoiceNameSize];
int g_bNoPromptEnd = 0;
uint32_t g_dwLastGlyphTime = 0;
CMsgWindow* g_pBacklogWnd = nullptr;
CButton* g_apBacklogBtn[kBacklogButtons] = {};

CMsgWindow* CurrentMsgWindow() {
  if (!g_ppMsgWnd || g_nCurMsgWnd < 0 || g_nCurMsgWnd >= g_nMsgWndCount) return nullptr;
  return g_ppMsgWnd[g_nCurMsgWnd];
}

void ResetTextPosition(CMsgWindow* window) {
  window->m_nColumn = window->m_nLine = 0;
  window->m_nCursorX = window->m_nOriginX;
  window->m_nCursorY = window->m_nOriginY;
}

// Stand-in until the window commands arrive with the backlog defaults.
void MakeBacklogWindow() {}
void FreeBacklogWindow() {}
