#include "scenario/message_layer.h"

#include "scenario/message_draw.h"
#include "scenario/message_window.h"
#include "scenario/msg_system.h"
#include "scenario/pending.h"
#include "scenario/script_context.h"
#include "scenario/settings.h"
#include "scenario/sjis_text.h"

namespace {

constexpr int kTextSpeedWholePage = 3;
constexpr int kScreenScene = 1;  // a source selector of the window drawing

// The typewriter stands before a two-byte character, an escape or an icon:
// text of the line is left to type.
bool TypingInsideLine() {
  const char* p = g_ScriptRoot.m_pRead;
  return p && (IsSjisLeadByte(*p) || *p == '\\' || *p == '@');
}

// Nothing shown since the last page, nor typed of the current line.
bool PageEmpty() { return g_pLogLine[0] == '\0' && g_ScriptRoot.m_pTextStart == g_ScriptRoot.m_pRead; }

}  // namespace

void RestoreMessageLayer() {
  if (g_nPending == PND_BACKLOG) return;
  CMsgWindow* window = CurrentMsgWindow();
  if (!window || window->m_nShown != 1) return;
  if (g_nTextSpeed == kTextSpeedWholePage && TypingInsideLine() && PageEmpty()) {
    ResetTextPosition(window);
    ShowMessageWindow(window, kScreenScene, 0);
    if (!IsSkipping()) MsgContinueText();
  }
  // Otherwise the page typed so far is drawn again by the window drawing
  // (the page and the backlog view), which is not built yet.
}
