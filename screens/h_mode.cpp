/*
 * Specializes the album screen for scene replay: kFiles names its lists and pictures, CheckList
 * and FillCells decide which scenes are unlocked, and OnDecide turns the hovered row into a tab
 * change, a page change, leaving, or playing a scene. m_nCurrentPage carries the page across
 * visits. AfterRun sets it to -1 unless a scene was chosen, so back and cancel make the next visit
 * start over.
 */
#include "screens/h_mode.h"

#include "frame/key_manager.h"
#include "graphics/picture/blit.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/backlog/backlog_list.h"
#include "scenario/saved/global_vars.h"
#include "scenario/message/pending.h"
#include "scenario/script/var_value.h"
#include "screens/album_list.h"
#include "screens/mode_fades.h"
#include "screens/mode_music.h"
#include "sound/sound.h"
#include "sound/sound_levels.h"

namespace {

const CAlbumMode::Files kFiles{"hmlist%02d.dat", "hm_bk%01d.bmp", "hm%01d%02d.bmp",
                               "hm_cp.abm",      "hm_no.abm",     u8"hmlist.datのファイルデータ取得に失敗しました。",
                               u8"m_pHmListDataのメモリ取得に失敗しました。"};

}  // namespace

CHMode::CHMode() : CAlbumMode(kFiles) {}

int CHMode::Execute(const ModeContext& ctx) {
  // Only a visit that starts over resets the album to the first one.
  if (m_nCurrentPage == -1) m_nList = 0;
  return ExecuteAlbum(ctx);
}

bool CHMode::CheckList() { return CheckSceneList(m_List, &m_nRecords); }

void CHMode::FillCells(int first, int last) {
  for (int r = first; r < last; ++r) {
    uint8_t* record = ListRecord(m_List, r);
    // A record with no global variable of its name stays locked. m_anCellSeen counts from the
    // page's first record (r - first).
    if (!HasGlobalVar(ListName(record))) continue;
    MarkListSeen(record);
    m_anCellSeen[r - first] = 1;
  }
}

void CHMode::AfterRun() {
  m_List.clear();
  ClearBacklog();
  // The skip state becomes 1 unless Ctrl is held as the screen ends.
  if (!IsDown(KEY_CTRL)) g_nSkipState = 1;
  if (!m_bSceneChosen) m_nCurrentPage = -1;
}

void CHMode::Init() {
  m_bRunning = 1;
  m_nResult = 0;
  if (m_nCurrentPage == -1) m_nCurrentPage = 0;
  m_bSceneChosen = 0;
  m_nHover = m_nPrevHover = kNone;
  // The list as Execute has just read it.
  SetPageCount();
  // A list that has shrunk since the last visit opens on its first page.
  if (m_nCurrentPage >= m_nPageCount) m_nCurrentPage = 0;
  m_nPage = m_nCurrentPage;
  BuildPage();
  if (!LoadAlbumPictures() || !LoadPartsPictures()) return Fail();
  FadeInAlbum();
}

void CHMode::OnDecide() {
  const int row = m_nHover;
  // Tab rows lie below kPages, and row - kTabs is the album they open; deciding the album already
  // shown does nothing.
  const bool currentTab = row < kPages && row - kTabs == m_nList;
  if (currentTab) return;
  if (row != kNone) {
    DrawControl(row, &m_Shown, true);
    PaintWhole();
    WaitDecideRelease(KEY_DECIDE);
  }
  if (row < kPages) {
    // A tab opens its album at the first page.
    m_nCurrentPage = 0;
    if (!ShowAlbum(row - kTabs)) return Fail();
  } else if (row >= kPages && row < kBack) {
    m_nCurrentPage = row - kPages;
    if (!ShowPage(m_nCurrentPage)) return Fail();
  } else if (row == kBack) {
    SetResultInt(-1);
    FadeOut(false);
    m_bRunning = 0;
  } else if (row >= kCells && row < kRowCount) {
    PlayScene();
  }
  // A failed load has already set -1 and ended the screen, so nothing more is painted.
  if (m_nResult == kModeNotRun) return;
  PaintWhole();
  WaitDecideRelease(KEY_DECIDE);
}

void CHMode::PlayScene() {
  // The record index is the page's first record plus the cell's offset: page 2, third cell gives 2
  // * kPerPage + 2.
  uint8_t* record = ListRecord(m_List, m_nPage * kPerPage + m_nHover - kCells);
  // A locked cell only redraws the controls; the screen stays open.
  if (!ListSeen(record)) {
    RedrawControls();
    return;
  }
  // The scene number is the word at kListSceneAt in the record.
  SetResultInt(ListWord(record + kListSceneAt));
  FadeOut(true);
  m_bRunning = 0;
  m_bSceneChosen = 1;
}

void CHMode::OnCancel() {
  WaitDecideRelease(KEY_CANCEL);
  SetResultInt(-1);
  FadeOut(false);
  m_bRunning = 0;
  WaitDecideRelease(KEY_CANCEL);
}

void CHMode::FadeOut(bool withMusic) {
  CopyWhole(m_Shown, &m_Backup);
  int step = 0;
  // Picture weights run 224 down to 32. With music, step counts 0 to 6 give fade levels 31, 63,
  // 95, 127, 159, 191 and 223.
  const bool going = RunFadeSteps(this, FadeSteps{224, -32, 7}, 0, [&](int a) {
    ScaleBytes(m_Backup, MulRow(m_pBlendTable, a), &m_Shown);
    if (withMusic) SetMusicFadeLevel(31 + 32 * step++);
  });
  // A window closed mid-fade leaves the picture unblackened and the music playing.
  if (!going) return;
  FillRectBuf(&m_Shown, 0, 0, kVsWidth, kVsHeight, 0);
  PaintWhole();
  if (!withMusic) return;
  // The music is forgotten as well as stopped.
  g_nBgmMode = 0;
  g_szBgmName[0] = '\0';
  g_Sound.Stop(kChannelBgm);
}
