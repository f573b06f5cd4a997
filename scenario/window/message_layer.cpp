#include "scenario/window/message_layer.h"

#include <algorithm>
#include <cstring>

#include "frame/state_digest.h"
#include "scenario/text/typewriter.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_window.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "scenario/script/script_context.h"
#include "scenario/saved/settings.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/text/text_colours.h"

namespace {

constexpr int kTextSpeedWholePage = 3;
constexpr int kScreenScene = 1;  // a source selector of the window drawing

// The typewriter stands before a two-byte character, an escape or an icon,
// or at the end of a text it has typed but not yet logged: its last step,
// which puts the line prompt at the cursor, is still to come.
bool TypingInsideLine() {
  const char* p = g_ScriptRoot.m_pRead;
  if (!p) return false;
  if (*p == '\0') return p != g_ScriptRoot.m_pTextStart && HasTextToType();
  return IsSjisLeadByte(*p) || *p == '\\' || *p == '@';
}


// Nothing shown since the last page, nor typed of the current line.
bool PageEmpty() { return g_pLogLine[0] == '\0' && g_ScriptRoot.m_pTextStart == g_ScriptRoot.m_pRead; }

}  // namespace

void RestoreMessageLayer() {
  if (g_nPending == PND_BACKLOG) {
    DrawBacklogView();
    return;
  }
  CMsgWindow* window = CurrentMsgWindow();
  if (!window || window->m_nShown != 1) return;
  if (!TypingInsideLine()) {
    DrawMessagePage(nullptr, 0);
    return;
  }
  if (g_nTextSpeed == kTextSpeedWholePage && PageEmpty()) {
    ResetTextPosition(window);
    ShowMessageWindow(window, kScreenScene, 0);
    if (!IsSkipping()) MsgContinueText();
    return;
  }
  // The page so far: the log line and what the typewriter has typed of the
  // current line.
  static char s_Page[kLogLineSize];
  const char* start = g_ScriptRoot.m_pTextStart ? g_ScriptRoot.m_pTextStart : g_ScriptRoot.m_pRead;
  const size_t logLen = std::strlen(g_pLogLine);
  size_t typed = g_ScriptRoot.m_pRead > start ? static_cast<size_t>(g_ScriptRoot.m_pRead - start) : 0;
  typed = std::min(typed, sizeof s_Page - 1 - logLen);
  std::memcpy(s_Page, g_pLogLine, logLen);
  std::memcpy(s_Page + logLen, start, typed);
  s_Page[logLen + typed] = '\0';
  DrawMessagePage(s_Page, 0);
}

bool MessageLayerDigest(uint64_t* digest) {
  const CMsgWindow* window = CurrentMsgWindow();
  if (g_nPending != PND_BACKLOG && window && window->m_nShown == 1 && TypingInsideLine() &&
      g_nTextSpeed == kTextSpeedWholePage && PageEmpty())
    return false;
  StateDigest d;
  for (int v : {static_cast<int>(g_nPending), static_cast<int>(g_nPendingSaved), g_nCurMsgWnd, g_nSkipState,
                g_bAutoMode, g_nTextSpeed, g_bAntiAlias, g_nWindowOpacity, g_ScriptRoot.m_nLine})
    d.Value(v);
  d.Value(g_crText);
  d.Value(g_crShadow);
  d.Value(g_ScriptRoot.m_pRead);
  d.Value(g_ScriptRoot.m_pTextStart);
  d.Bytes(g_pLogLine, std::strlen(g_pLogLine));
  if (window) {
    d.Bytes(window, sizeof *window);
    for (const CSpriteHead* b = window->m_pButtons; b; b = b->m_pNext) d.Bytes(b, sizeof(CButton));
    // The hover look follows the cursor and the focus in every wait.
    d.Value(PointedButton(window));
  }
  *digest = d.h;
  return true;
}
