/*
 * Runs a gallery screen whose albums are list files, shown nine cells a page with album tabs, page
 * buttons and a back button. ExecuteAlbum counts the lists, reads the current one, wraps the game
 * pictures, creates the work pictures and hands the run to RunOverClean; the subclass supplies the
 * item count, the list check, the per-cell fill and the cleanup. ShowAlbum and ShowPage must run
 * LoadList, SetPageCount and BuildPage in that order, because each step uses the counts the one
 * before wrote. Every control is drawn by DrawControl, which restores its rectangle from m_Back
 * and draws over it from m_Chip, m_PagePic or m_Locked.
 */
#include "screens/album_mode.h"

#include <cstdio>
#include <string>

#include "frame/key_manager.h"
#include "frame/sjis_text.h"
#include "graphics/picture/blit.h"
#include "graphics/screen/screen_coords.h"
#include "graphics/screen/virtual_screen.h"
#include "screens/album_list.h"
#include "screens/mode_fades.h"
#include "screens/mode_voice.h"

// Copied into each screen's m_aRows so the state column can be written per screen. Cell rows give
// their place in the 576 by 339 page picture, a 3 by 3 grid: row 22 takes 192, 0 and row 25 takes
// 192, 113.
const ControlRow g_AlbumRowsTemplate[30] = {
    {6, 75, 184, 48, 0, 0, 184, 0, 368, 0, 0, 0, 0, 0},
    {6, 133, 184, 48, 0, 48, 184, 48, 368, 48, 0, 0, 0, 0},
    {6, 191, 184, 48, 0, 96, 184, 96, 368, 96, 0, 0, 0, 0},
    {6, 249, 184, 48, 0, 144, 184, 144, 368, 144, 0, 0, 0, 0},
    {6, 307, 184, 48, 0, 192, 184, 192, 368, 192, 0, 0, 0, 0},
    {6, 365, 184, 48, 0, 240, 184, 240, 368, 240, 0, 0, 0, 0},
    {6, 423, 184, 48, 0, 288, 184, 288, 368, 288, 0, 0, 0, 0},
    {577, 465, 72, 104, 504, 0, 504, 104, 504, 208, 392, 144, 0, 0},
    {655, 465, 72, 104, 576, 0, 576, 104, 576, 208, 448, 144, 0, 0},
    {733, 465, 72, 104, 648, 0, 648, 104, 648, 208, 504, 144, 0, 0},
    {389, 485, 56, 56, 0, 336, 0, 392, 0, 448, 0, 448, 0, 0},
    {449, 485, 56, 56, 56, 336, 56, 392, 56, 448, 56, 448, 0, 0},
    {509, 485, 56, 56, 112, 336, 112, 392, 112, 448, 112, 448, 0, 0},
    {569, 485, 56, 56, 168, 336, 168, 392, 168, 448, 168, 448, 0, 0},
    {629, 485, 56, 56, 224, 336, 224, 392, 224, 448, 224, 448, 0, 0},
    {821, 482, 56, 56, 448, 336, 448, 392, 448, 448, 280, 448, 0, 0},
    {885, 482, 56, 56, 512, 336, 512, 392, 512, 448, 336, 448, 0, 0},
    {949, 482, 56, 56, 576, 336, 576, 392, 576, 448, 392, 448, 0, 0},
    {1013, 482, 56, 56, 640, 336, 640, 392, 640, 448, 448, 448, 0, 0},
    {1077, 482, 56, 56, 704, 336, 704, 392, 704, 448, 504, 448, 0, 0},
    {421, 559, 186, 40, 280, 336, 280, 376, 280, 416, 280, 416, 0, 0},
    {202, 80, 192, 113, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {417, 80, 192, 113, 192, 0, 192, 0, 192, 0, 192, 0, 0, 0},
    {632, 80, 192, 113, 384, 0, 384, 0, 384, 0, 384, 0, 0, 0},
    {202, 216, 192, 113, 0, 113, 0, 113, 0, 113, 0, 113, 0, 0},
    {417, 216, 192, 113, 192, 113, 192, 113, 192, 113, 192, 113, 0, 0},
    {632, 216, 192, 113, 384, 113, 384, 113, 384, 113, 384, 113, 0, 0},
    {202, 352, 192, 113, 0, 226, 0, 226, 0, 226, 0, 226, 0, 0},
    {417, 352, 192, 113, 192, 226, 192, 226, 192, 226, 192, 226, 0, 0},
    {632, 352, 192, 113, 384, 226, 384, 226, 384, 226, 384, 226, 0, 0},
};

namespace {

// One cell of the page picture; three across and three down make its 576 by 339.
constexpr int kCellW = 192, kCellH = 113;
// Tints of a thumbnail toward black: at rest, hovered, hovered and pressed.
constexpr int kRestTint = 128, kHoverTint = 64, kPressedTint = 0;

}  // namespace

CAlbumMode::CAlbumMode(const Files& files) : m_Files(files) {
  for (int i = 0; i < kRowCount; ++i) m_aRows[i] = g_AlbumRowsTemplate[i];
}

// Returns -1 without running when a close is pending, no list can be read, there is no shown
// picture or a work picture cannot be created. Pictures 1 and 2 of the context are optional and
// become empty views when absent.
int CAlbumMode::ExecuteAlbum(const ModeContext& ctx) {
  if (m_bCloseRequested) return kModeNotRun;
  Attach(ctx);
  m_nListCount = CountAlbumLists(m_Files.list);
  // An album number kept from an earlier run that is now past the lists found falls back to the
  // first. With no lists at all it is still 0, and LoadList then reports the list missing.
  if (m_nList >= m_nListCount) m_nList = 0;
  if (!LoadList()) return kModeNotRun;
  MakeView(m_ScreenDesc, &m_Shown);
  MakeView(ctx.nPictures > 1 ? ctx.pPictures[1] : ScreenDesc{}, &m_BackBuffer);
  MakeView(ctx.nPictures > 2 ? ctx.pPictures[2] : ScreenDesc{}, &m_Clean);
  if (m_Shown.IsEmpty()) return kModeNotRun;
  if (!m_BackBuffer.IsEmpty()) CopyWhole(m_Shown, &m_BackBuffer);
  CWorkPictures work(m_hMainWnd);
  if (!work.Create(&m_Back, kVsWidth, kVsHeight, "Back Surface") ||
      !work.Create(&m_Chip, 552, 504, "Chip Surface") ||
      !work.Create(&m_PagePic, 576, 339, SjisText(u8"CGボタン Surface").c_str()) ||
      !work.Create(&m_Locked, kCellW, kCellH, SjisText(u8"CGボタン（非選択）Surface").c_str()) ||
      !work.Create(&m_Backup, kVsWidth, kVsHeight, "Backup Surface") || !CreateMorePictures(&work))
    return kModeNotRun;
  RunOverClean(m_Clean, &m_Shown, &m_Font, &work);
  AfterRun();
  return m_nResult;
}

// Default hooks: no extra pictures, and nothing drawn over a seen cell.
bool CAlbumMode::CreateMorePictures(CWorkPictures*) { return true; }
void CAlbumMode::DrawCellExtra(int, CBuffer*) {}

// The page is reset before BuildPage, which computes the first item as page times nine.
bool CAlbumMode::ShowAlbum(int list) {
  m_nList = list;
  m_nPage = 0;
  if (!LoadList()) return false;
  SetPageCount();
  BuildPage();
  if (!LoadAlbumPictures()) return false;
  Compose(&m_Shown);
  PaintWhole();
  return true;
}

// The list and background stay loaded; only the page picture is read again, and the controls are
// redrawn over what is already shown.
bool CAlbumMode::ShowPage(int page) {
  m_nPage = page;
  BuildPage();
  if (!LoadPagePicture()) return false;
  RedrawControls();
  return true;
}

// The name is truncated to 31 characters by snprintf. m_nRecords is cleared first so a failed read
// leaves no records counted.
bool CAlbumMode::LoadList() {
  char name[32];
  std::snprintf(name, sizeof name, m_Files.list, m_nList);
  m_nRecords = 0;
  switch (ReadAlbumList(name, &m_List)) {
    case ListRead::kMissing:
      ShowModeMessage(m_hMainWnd, SjisText(m_Files.listMissing));
      return false;
    case ListRead::kNoMemory:
      ShowModeMessage(m_hMainWnd, SjisText(m_Files.listNoMemory));
      return false;
    case ListRead::kOk: break;
  }
  // CheckList runs again on the emptied buffer so the subclass recomputes its counts from it
  // instead of keeping those of the damaged file; the screen then goes on with an empty album.
  if (!CheckList()) {
    // A damaged list is an empty album, never a read past the file.
    ShowModeMessage(m_hMainWnd, SjisText(m_Files.listMissing));
    m_List.clear();
    CheckList();
  }
  return true;
}

// Rounds up: 10 items give (10 + 8) / 9 = 2 pages, 9 give 1 and 0 give 0.
void CAlbumMode::SetPageCount() { m_nPageCount = (ItemCount() + kPerPage - 1) / kPerPage; }

// The range of items is clamped to the count, so a page past the last item yields an empty range.
// Example: 12 items, page 1: first 9, last 12, so rows 21 to 23 get state 1.
void CAlbumMode::BuildPage() {
  const int count = ItemCount();
  const int first = m_nPage * kPerPage;
  const int last = std::max(0, std::min(first + kPerPage, count));
  // Ten tabs and ten page buttons share one loop; state 1 marks an existing album or page.
  for (int i = 0; i < 10; ++i) {
    m_aRows[kTabs + i].state = i < m_nListCount ? 1 : 0;
    m_aRows[kPages + i].state = i < m_nPageCount ? 1 : 0;
  }
  m_aRows[kBack].state = 1;
  // Cells and seen marks are cleared before FillCells so nothing is left over from the previous
  // page.
  for (int k = 0; k < kPerPage; ++k) {
    m_aRows[kCells + k].state = 0;
    m_anCellSeen[k] = 0;
  }
  FillCells(first, last);
  for (int g = first; g < last; ++g) m_aRows[kCells + g - first].state = 1;
}

bool CAlbumMode::LoadAlbumPictures() {
  char name[32];
  std::snprintf(name, sizeof name, m_Files.background, m_nList);
  if (!LoadOrReport(PictureFile::kBitmap, name, &m_Back)) return false;
  return LoadPagePicture();
}

bool CAlbumMode::LoadPagePicture() {
  char name[32];
  std::snprintf(name, sizeof name, m_Files.pagePicture, m_nList, m_nPage);
  return LoadOrReport(PictureFile::kBitmap, name, &m_PagePic);
}

bool CAlbumMode::LoadPartsPictures() {
  return LoadOrReport(PictureFile::kRunLength, m_Files.parts, &m_Chip) &&
         LoadOrReport(PictureFile::kRunLength, m_Files.locked, &m_Locked);
}

void CAlbumMode::Fail() {
  m_nResult = kModeNotRun;
  m_bRunning = 0;
}

// Relies on the row layout: tabs appear only with two albums or more, page buttons only with two
// pages or more. A cell is shown when its item index is below the count: page 1, row 23 is item
// 11.
bool CAlbumMode::RowShown(int row) const {
  if (row < kPages) return m_nListCount >= 2 && row - kTabs < m_nListCount;
  if (row < kBack) return m_nPageCount >= 2 && row - kPages < m_nPageCount;
  if (row == kBack) return true;
  return m_nPage * kPerPage + row - kCells < ItemCount();
}

int CAlbumMode::HitTest() const {
  for (int row = 0; row < kRowCount; ++row)
    if (RowShown(row) && HitControl(m_aRows[row], m_ptMouse.x, m_ptMouse.y)) return row;
  return kNone;
}

void CAlbumMode::DrawSelected(int row, CBuffer* target) {
  RestoreControl(m_aRows[row], m_Back, target);
  BlendControlLook(m_aRows[row], ControlLook::kPressed, m_Chip, target);
}

// Rows out of range, kNone (0xFF) among them, are ignored, so Update can pass either hover. A
// hidden tab or page button is not drawn at all, while a hidden cell is first restored to the
// background, which clears a cell left empty by a page change.
void CAlbumMode::DrawControl(int row, CBuffer* target, bool pressed) {
  if (row < 0 || row >= kRowCount) return;
  if (!target) target = &m_Shown;
  const ControlRow& r = m_aRows[row];
  const bool hovered = row == m_nHover;
  if (row < kCells) {
    if (!RowShown(row)) return;
    RestoreControl(r, m_Back, target);
    const ControlLook look = !hovered ? ControlLook::kNormal : pressed ? ControlLook::kPressed : ControlLook::kHover;
    BlendControlLook(r, look, m_Chip, target);
    // The current album's tab and the current page's button are redrawn in the pressed look over
    // whatever the hover chose.
    if (row == kTabs + m_nList || row == kPages + m_nPage) DrawSelected(row, target);
    return;
  }
  RestoreControl(r, m_Back, target);
  if (!RowShown(row)) return;
  const int cell = row - kCells;
  const int tint = !hovered ? kRestTint : pressed ? kPressedTint : kHoverTint;
  // The tint goes into the top byte: 128 gives 0x80000000.
  const uint32_t black = uint32_t(tint) << 24;
  if (m_anCellSeen[cell]) {
    BltTintRGBA(&m_PagePic, target, r.nx, r.ny, r.x, r.y, kCellW, kCellH, black, 0);
    DrawCellExtra(cell, target);
  } else {
    BltTintRGBA(&m_Locked, target, 0, 0, r.x, r.y, kCellW, kCellH, black, 1);
  }
}

// The background is copied first, so every control drawn after it lies on a fresh picture.
void CAlbumMode::Compose(CBuffer* target) {
  CopyWhole(m_Back, target);
  for (int row = kCells; row < kRowCount; ++row) DrawControl(row, target, false);
  for (int row = kPages; row < kBack; ++row) DrawControl(row, target, false);
  for (int row = kTabs; row < kPages; ++row) DrawControl(row, target, false);
  DrawControl(kBack, target, false);
}

// Draws over the shown picture without copying the background first; hidden tabs and page buttons
// keep what is already there.
void CAlbumMode::RedrawControls() {
  for (int row = 0; row < kRowCount; ++row) DrawControl(row, &m_Shown, false);
  PaintWhole();
}

// When RunFadeSteps returns false, the closing copy and paint are skipped.
void CAlbumMode::FadeInAlbum() {
  Compose(&m_Backup);
  if (!RunFadeSteps(this, FadeSteps{32, 32, 7}, 0,
                    [this](int a) { ScaleBytes(m_Backup, MulRow(m_pBlendTable, a), &m_Shown); }))
    return;
  CopyWhole(m_Backup, &m_Shown);
  PaintWhole();
}

// Only the two rows whose hover changed are redrawn; either may be kNone.
void CAlbumMode::Update() {
  m_nHover = HitTest();
  if (m_nHover == m_nPrevHover) return;
  const int previous = m_nPrevHover;
  m_nPrevHover = m_nHover;
  DrawControl(previous, &m_Shown, false);
  DrawControl(m_nHover, &m_Shown, false);
  PaintWhole();
}

// Checks the bottom, middle and top rows' first cells in that order and returns the lowest row
// holding items, or kNone.
int CAlbumMode::FirstShownCellUp() const {
  for (int row : {kCells + 6, kCells + 3, kCells})
    if (m_aRows[row].state == 1) return row;
  return kNone;
}

int CAlbumMode::CurrentPageOrBack() const { return m_nPageCount >= 2 ? kPages + m_nPage : kBack; }

// With no hover the first cell is the target. Cells form a 3 by 3 grid: h = 25 is cell 4, row 1,
// column 1. Going down past the filled cells reaches the current page button or back, and going
// left from the first column reaches the current tab. OnArrow drops any target whose state is not
// 1.
int CAlbumMode::ArrowTarget(uint32_t code) const {
  const int h = m_nHover;
  if (h == kNone) return kCells;
  if (h < kPages) {
    const int i = h - kTabs;
    if (code == KEY_UP) return i > 0 ? h - 1 : kNone;
    if (code == KEY_DOWN) return i < 9 ? h + 1 : kNone;
    return code == KEY_RIGHT ? kCells : kNone;
  }
  if (h < kBack) {
    const int i = h - kPages;
    if (code == KEY_UP) return FirstShownCellUp();
    if (code == KEY_DOWN) return kBack;
    if (code == KEY_LEFT) return i > 0 ? h - 1 : kNone;
    return i < 9 ? h + 1 : kNone;
  }
  if (h == kBack) return code == KEY_UP ? (m_nPageCount >= 2 ? kPages + m_nPage : FirstShownCellUp()) : kNone;
  const int cell = h - kCells, row = cell / 3, column = cell % 3;
  switch (code) {
    case KEY_UP: return row > 0 ? h - 3 : kNone;
    case KEY_DOWN:
      if (row < 2 && m_aRows[h + 3].state == 1) return h + 3;
      return CurrentPageOrBack();
    case KEY_LEFT: return column > 0 ? h - 1 : kTabs + m_nList;
    default: return column < 2 ? h + 1 : kNone;
  }
}

// Only the cursor moves; the hover follows at the next Update through HitTest. Row 21's centre is
// 202 + 96, 80 + 56.
void CAlbumMode::OnArrow(uint32_t code) {
  WaitDecideRelease(code);
  const int target = ArrowTarget(code);
  if (target == kNone || m_aRows[target].state != 1) return;
  const ControlRow& r = m_aRows[target];
  SetCursorGamePosXY(r.x + r.w / 2, r.y + r.h / 2);
}

void CAlbumMode::OnUp() { OnArrow(KEY_UP); }
void CAlbumMode::OnDown() { OnArrow(KEY_DOWN); }
void CAlbumMode::OnLeft() { OnArrow(KEY_LEFT); }
void CAlbumMode::OnRight() { OnArrow(KEY_RIGHT); }
