/*
 * Runs the gallery's album screen on the shared album base. It hands the base the gallery's file
 * patterns and messages, and turns the record list into cells, each cell one run of equal group
 * numbers. Each cell is labelled with how many of its pictures are seen out of its total. Decide
 * and cancel drive the tabs, page buttons, back button and cells; a chosen cell opens ViewGroup,
 * which shares m_Backup, m_Shown and the fades defined here. Leaving fades the album out and the
 * clean game screen in.
 */
#include "screens/cg_mode.h"

#include <cstdio>
#include <cstring>

#include "frame/key_manager.h"
#include "frame/sjis_text.h"
#include "graphics/text/anti_font.h"
#include "graphics/picture/blit.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/saved/global_vars.h"
#include "screens/album_list.h"
#include "screens/mode_fades.h"

namespace {

const CAlbumMode::Files kFiles{"cglist%02d.dat", "cgm_bk%01d.bmp", "cgm%01d%02d.bmp",
                               "cgm_cp.abm",     "cgm_no.abm",     u8"cglist.datのファイルデータ取得に失敗しました。",
                               u8"m_pCGListDataのメモリ取得に失敗しました。"};

// Seven levels falling by 32 from 224, fading out; kFadeTo rises from 32 by 32 over the same
// number of steps.
constexpr FadeSteps kFadeFrom{224, -32, 7};
constexpr FadeSteps kFadeTo{32, 32, 7};

// Group word of record i. Records are kListRecordSize bytes each and i is not checked, so callers
// keep it below m_nRecords.
int32_t GroupOf(const std::vector<uint8_t>& list, int i) {
  return ListWord(list.data() + size_t(i) * kListRecordSize + kListGroupAt);
}

}  // namespace

CCGMode::CCGMode() : CAlbumMode(kFiles) {}

// The album index starts at 0 on every visit.
int CCGMode::Execute(const ModeContext& ctx) {
  m_nList = 0;
  return ExecuteAlbum(ctx);
}

bool CCGMode::CreateMorePictures(CWorkPictures* work) {
  return work->Create(&m_AlbumBackup, kVsWidth, kVsHeight, "Album Backup Surface");
}

void CCGMode::AfterRun() {
  m_Image.Release();
  m_List.clear();
  // Puts the clean game screen back into the shown picture, when there is one, before
  // PaintGivenBack.
  if (!m_Clean.IsEmpty()) CopyWhole(m_Clean, &m_Shown);
  PaintGivenBack();
}

bool CCGMode::CheckList() { return CheckPictureList(m_List, &m_nRecords, &m_nGroups); }

// Counts runs: a record starts a new group when its group word differs from the one before. Words
// 5,5,7,7,7,5 give runs 0,0,1,1,1,2, so g = 2 returns 5, and a number that reappears later is a
// separate group. A g past the last run returns m_nRecords.
int CCGMode::FindGroupStart(int g) const {
  int group = -1;
  for (int i = 0; i < m_nRecords; ++i) {
    if (i == 0 || GroupOf(m_List, i) != GroupOf(m_List, i - 1)) ++group;
    if (group == g) return i;
  }
  return m_nRecords;
}

void CCGMode::FillCells(int first, int last) {
  // Every cell is cleared, so cells past the last group on a short page stay at 0/0.
  for (int k = 0; k < kPerPage; ++k) m_anCellCount[k] = m_anCellPictures[k] = 0;
  for (int g = first; g < last; ++g) {
    const int k = g - first;
    const int start = FindGroupStart(g);
    for (int i = start; i < m_nRecords && GroupOf(m_List, i) == GroupOf(m_List, start); ++i) {
      uint8_t* record = ListRecord(m_List, i);
      // Seen means a global variable named after the picture exists; MarkListSeen stores that in
      // the record, where the viewer's ListSeen reads it.
      if (HasGlobalVar(ListName(record))) {
        MarkListSeen(record);
        ++m_anCellCount[k];
        m_anCellSeen[k] = 1;
      }
      ++m_anCellPictures[k];
    }
  }
}

// Right-aligned 4 pixels from the cell's edge, 9 pixels a character.
void CCGMode::DrawCellExtra(int cell, CBuffer* target) {
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%d/%d", m_anCellCount[cell], m_anCellPictures[cell]);
  const ControlRow& r = m_aRows[kCells + cell];
  // For "3/12" the length is 4, so x is r.x + 192 - 36 - 4 = r.x + 152.
  g_AntiFont.DrawText(r.x + 192 - 9 * length - 4, text, target->m_pBits, 0xFFFFFF, r.y + 2, length);
}

void CCGMode::Init() {
  m_bRunning = 1;
  m_nResult = 0;
  m_nHover = m_nPrevHover = kNone;
  m_nPage = 0;
  m_nScrollMode = 0;
  // The list as Execute has just read it.
  SetPageCount();
  BuildPage();
  // On a load failure the fades are skipped.
  if (!LoadAlbumPictures() || !LoadPartsPictures()) return Fail();
  FadeToBlack();
  FadeInAlbum();
}

void CCGMode::FadeToBlack() {
  CopyWhole(m_Shown, &m_AlbumBackup);
  FadeSteps steps = kFadeFrom;
  steps.ms = m_dwScrollFrameMs;
  if (!RunFadeSteps(this, steps, 0,
                    [this](int a) { ScaleBytes(m_AlbumBackup, MulRow(m_pBlendTable, a), &m_Shown); }))
    return;
  FillRectBuf(&m_Shown, 0, 0, kVsWidth, kVsHeight, 0);
  PaintWhole();
}

void CCGMode::FadeOutAlbum() {
  CopyWhole(m_Shown, &m_Backup);
  if (!RunFadeSteps(this, kFadeFrom, 0, [this](int a) { ScaleBytes(m_Backup, MulRow(m_pBlendTable, a), &m_Shown); }))
    return;
  FillRectBuf(&m_Shown, 0, 0, kVsWidth, kVsHeight, 0);
  PaintWhole();
}

void CCGMode::FadeInGame() {
  if (m_Clean.IsEmpty()) return;
  RunFadeSteps(this, kFadeTo, 0, [this](int a) { ScaleBytes(m_Clean, MulRow(m_pBlendTable, a), &m_Shown); });
}

void CCGMode::Leave(uint32_t code) {
  if (code == KEY_CANCEL) WaitDecideRelease(code);
  FadeOutAlbum();
  FadeInGame();
  m_bRunning = 0;
  m_nResult = 0;
  if (code == KEY_CANCEL) WaitDecideRelease(code);
}

void CCGMode::OnDecide() {
  const int row = m_nHover;
  const bool currentTab = row < kPages && row - kTabs == m_nList;
  if (row != kNone && !currentTab) {
    DrawControl(row, &m_Shown, true);
    PaintWhole();
    WaitDecideRelease(KEY_DECIDE);
  }
  if (row < kPages && !currentTab) {
    if (!ShowAlbum(row - kTabs)) return Fail();
  } else if (row >= kPages && row < kBack) {
    if (!ShowPage(row - kPages)) return Fail();
  } else if (row == kBack) {
    Leave(KEY_DECIDE);
  } else if (row >= kCells && row < kRowCount) {
    DrawControl(row, &m_Shown, false);
    PaintWhole();
    ViewGroup();
  }
  if (m_nResult == kModeNotRun) return;
  PaintWhole();
  WaitDecideRelease(KEY_DECIDE);
}

void CCGMode::OnCancel() { Leave(KEY_CANCEL); }
