// The current page drawn again from its text: after the backlog view closes,
// after a load, after a cut or a shake.
#include "scenario/text/line_break.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_show.h"
#include "scenario/window/message_window.h"
#include "scenario/message/pending.h"
#include "scenario/scene/screen_selector.h"
#include "scenario/window/speaker_name.h"

void DrawMessagePage(const char* text, int blit) {
  CMsgWindow* window = CurrentMsgWindow();
  if (!window) return;
  ResetTextPosition(window);
  ShowMessageWindow(window, kScreenScene, blit);
  const char* rest = text ? text : g_pLogLine;
  char name[kSpeakerSize];
  if (const char* after = SplitSpeakerName(rest, name, sizeof name)) {
    DrawSpeakerName(name, nullptr, 1, window->m_Frame.m_szName[0] != 0);
    MoveToNextTextLine(window);
    ++window->m_nLine;
    rest = after;
  }
  DrawTextRun(window, rest);
  // Text typed on from here starts on a new line.
  if (window->m_nColumn >= window->m_nCharsPerLine) WrapLine(window);
  if (g_nPending == PND_SLCT || g_nPendingSaved == PND_SLCT) DrawChoices(window, 0);
  if (blit == 1) PresentMessageWindow(window, 0);
}
