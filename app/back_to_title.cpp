// The menu's return to the title: asked first, then the game is taken back
// to the script "TITLE" from wherever it stands, also from inside a command
// that waits in a loop of its own (the step is aborted).
#include "app/qel_base.h"
#include "frame/sjis_text.h"
#include "graphics/picture/colour_filters.h"
#include "platform/platform.h"
#include "scenario/backlog/backlog_list.h"
#include "scenario/core_calls.h"
#include "scenario/message/message_input_parts.h"
#include "scenario/message/pending.h"
#include "scenario/scene/sprite_table.h"
#include "scenario/message/title_return.h"
#include "scenario/message/wait_buttons.h"
#include "sound/avi_play.h"

namespace {

// Every sprite but the background: a normal layer, alpha blending, anchored left.
void PlainSprites() {
  for (int i = 1; i < g_nSpriteCount; ++i) {
    if (CSprite* sprite = SpriteAt(i)) {
      sprite->m_nClass = 0;
      sprite->m_nBlend = 0;
      sprite->m_nAnchor = 0;
    }
  }
}

}  // namespace

void CQelBase::BackToTitle(HWND hwnd) {
  int answer = RunMsgBox(MSGBOX_BACKTITLE);
  if (answer == kModeNotRun)
    answer = plat::Get().MessageBox(hwnd, SjisText(u8"タイトルに戻ります。よろしいですか？"), SjisText(u8"確認"),
                                    MB_OKCANCEL);
  if (answer != 1) return;

  m_HMode.m_nCurrentPage = -1;
  // A command waiting in a loop of its own ends it: the script it runs in is
  // about to be replaced.
  m_bAbortStep = 1;
  m_bRedrawPending = 0;
  g_nSkipState = 1;
  StopSoundsForTitle();
  // The reset frame procedure releases it.
  g_nPending = PND_MOVIE;
  AviStop();
  BacklogForget();
  ClearBacklog();
  PlainSprites();
  m_nRasterPhase = 0;
  m_bReadColour = 1;
  g_nCancelButton = -1;
  m_Fall.SwitchOff();
  m_Filter.SwitchOff();
  g_nMonoMode = 0;
  RestartAtTitleScript();
}
