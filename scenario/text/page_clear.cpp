#include "scenario/text/page_clear.h"

#include "graphics/effects/effect_queue.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_show.h"
#include "scenario/window/message_window.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "scenario/script/script_context.h"
#include "scenario/text/text_buffer.h"

namespace {

constexpr int kRedrawnPageClear = 1;
constexpr int kScreenScene = 1;  // a source selector of the window drawing

}  // namespace

void ClearMessagePage(int code) {
  if (CMsgWindow* window = CurrentMsgWindow()) {
    ResetTextPosition(window);
    if (code == kRedrawnPageClear) {
      RedrawMessageWindow(window);
    } else {
      ShowMessageWindow(window, kScreenScene, 0);
    }
  }
  PopEffect();
  g_pLogLine[0] = '\0';
  g_ScriptRoot.m_pTextStart = g_ScriptRoot.m_pRead = g_pTextBuf;
  g_bFrameDue = 0;
  // Only the page's own waits are released: its page prompt, or the typing
  // that a skipped page end left. Behind a chosen choice the script runs on
  // before the clear's tick, and a choice, a timed wait or a transition it
  // has entered meanwhile is not this clear's to end.
  if (g_nPending == PND_FPROMPT || g_nPending == PND_MSG) g_nPending = 0;
}
