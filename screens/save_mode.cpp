/*
 * Runs the save screen and the load screen over the pictures a runner hands in. Execute makes
 * views of those pictures, creates the work pictures, and runs the loop with the in-step flag
 * paused and the gothic font selected; at the end it gives back the picture the screen opened
 * over, unless a game was loaded. Init reads the slot texts of the page holding the newest slot
 * and draws the whole screen from m_Back and the looks in m_Chip. Update follows the hover,
 * redrawing only the items it left and entered. OnDecide acts on the hovered item: a slot opens
 * the dialog in Confirm, a page button changes the page, back ends the screen. The arrows only
 * move the cursor, along the layout that ArrowTarget gives.
 */
#include "screens/save_mode.h"

#include <cstdlib>
#include <cstring>

#include "frame/app_frame.h"
#include "frame/key_manager.h"
#include "graphics/text/anti_font.h"
#include "graphics/picture/blit.h"
#include "graphics/screen/screen_coords.h"
#include "graphics/screen/virtual_screen.h"
#include "platform/system/random.h"
#include "scenario/core_state.h"
#include "scenario/saved/save_slots.h"
#include "scenario/saved/saved_file.h"
#include "screens/mode_pictures.h"
#include "screens/mode_voice.h"

// x, y, w, h; normal, hover, pressed and selected looks ("save_cp.abm" or
// "load_cp.abm" for rows 0 to 23, the dialog's parts for 24 to 30).
const ControlRow g_SaveItems[kSaveItemCount] = {
    {571, 59, 416, 48, 0, 0, 0, 48, 0, 96, 0, 0, 0, 0},  // 0
    {571, 109, 416, 48, 0, 0, 0, 48, 0, 96, 0, 0, 0, 0},  // 1
    {571, 159, 416, 48, 0, 0, 0, 48, 0, 96, 0, 0, 0, 0},  // 2
    {571, 209, 416, 48, 0, 0, 0, 48, 0, 96, 0, 0, 0, 0},  // 3
    {571, 259, 416, 48, 0, 0, 0, 48, 0, 96, 0, 0, 0, 0},  // 4
    {571, 309, 416, 48, 0, 0, 0, 48, 0, 96, 0, 0, 0, 0},  // 5
    {571, 359, 416, 48, 0, 0, 0, 48, 0, 96, 0, 0, 0, 0},  // 6
    {571, 409, 416, 48, 0, 0, 0, 48, 0, 96, 0, 0, 0, 0},  // 7
    {571, 459, 416, 48, 0, 0, 0, 48, 0, 96, 0, 0, 0, 0},  // 8
    {571, 509, 416, 48, 0, 0, 0, 48, 0, 96, 0, 0, 0, 0},  // 9
    {560, 12, 40, 40, 0, 144, 0, 184, 0, 224, 0, 144, 0, 0},  // 10
    {604, 12, 40, 40, 40, 144, 40, 184, 40, 224, 40, 144, 0, 0},  // 11
    {648, 12, 40, 40, 80, 144, 80, 184, 80, 224, 80, 144, 0, 0},  // 12
    {692, 12, 40, 40, 120, 144, 120, 184, 120, 224, 120, 144, 0, 0},  // 13
    {736, 12, 40, 40, 160, 144, 160, 184, 160, 224, 160, 144, 0, 0},  // 14
    {780, 12, 40, 40, 200, 144, 200, 184, 200, 224, 200, 144, 0, 0},  // 15
    {824, 12, 40, 40, 240, 144, 240, 184, 240, 224, 240, 144, 0, 0},  // 16
    {868, 12, 40, 40, 280, 144, 280, 184, 280, 224, 280, 144, 0, 0},  // 17
    {912, 12, 40, 40, 320, 144, 320, 184, 320, 224, 320, 144, 0, 0},  // 18
    {956, 12, 40, 40, 360, 144, 360, 184, 360, 224, 360, 144, 0, 0},  // 19
    {421, 559, 186, 40, 416, 0, 416, 40, 416, 80, 416, 0, 0, 0},  // 20
    {354, 18, 48, 24, 416, 120, 416, 120, 416, 120, 416, 120, 0, 0},  // 21
    {13, 91, 512, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 22
    {63, 459, 416, 48, 0, 0, 0, 48, 0, 96, 0, 0, 0, 0},  // 23
    {336, 208, 352, 192, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 24
    {352, 326, 152, 56, 0, 192, 0, 248, 0, 304, 0, 304, 0, 0},  // 25
    {520, 326, 152, 56, 152, 192, 152, 248, 152, 304, 152, 304, 0, 0},  // 26
    {394, 288, 236, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 27
    {336, 208, 352, 192, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 28
    {352, 326, 152, 56, 0, 192, 0, 248, 0, 304, 0, 304, 0, 0},  // 29
    {520, 326, 152, 56, 152, 192, 152, 248, 152, 304, 152, 304, 0, 0},  // 30
};

namespace {

// Indices into g_SaveItems: rows 0 to 9 are the page's slots, 10 to 19 the page buttons.
constexpr int kRows = 10, kFirstPageButton = 10, kBack = 20, kNewestMark = 21, kThumbnail = 22, kQuick = 23;
// The dialog picture is as wide as the dialog frame (352); its greater height leaves room for the
// button looks.
constexpr int kChipWidth = 600, kChipHeight = 264, kYesNoWidth = 352, kYesNoHeight = 360;

struct ModePictures {
  const char* back;
  const char* parts;
  const char* dialog;
};
// Indexed by m_nMode: 0 save, 1 load.
constexpr ModePictures kPictures[2] = {{"save_bk.bmp", "save_cp.abm", "save_yn.abm"},
                                       {"load_bk.bmp", "load_cp.abm", "load_yn.abm"}};

// Speaker rows by column: the save question, the save made, the load question.
constexpr const char* kVoices[6][3] = {
    {"aa3428", "aa3429", "aa3430"}, {"ab3499", "ab3500", "ab3501"}, {"ac3022", "ac3023", "ac3024"},
    {"ba1810", "ba1811", "ba1812"}, {"bb1002", "bb1003", "bb1004"}, {"bc0717", "bc0718", "bc0719"},
};

POINT Centre(const ControlRow& r) { return POINT{r.x + r.w / 2, r.y + r.h / 2}; }

// kNone (0xFF) fails both tests.
bool IsSlot(int item) { return item >= 0 && item < kRows; }
bool IsPageButton(int item) { return item >= kFirstPageButton && item < kFirstPageButton + 10; }

}  // namespace

int CSaveMode::Execute(const ModeContext& ctx, int mode) {
  plat::SeedRandom(AppFrame().Now());
  // The speaker is picked before the checks below, so it changes even on a run that does not
  // start.
  m_nSpeaker = plat::NextRandom() % 6;
  if (m_bCloseRequested || ctx.nPictures < 2) return kModeNotRun;
  Attach(ctx);
  // Any mode but 1 runs as the save screen.
  m_nMode = mode == 1 ? 1 : 0;
  m_bLoaded = false;
  MakeView(ctx.pPictures[0], &m_Shown);
  MakeView(ctx.pPictures[1], &m_Kept);
  // m_Kept now holds the picture the screen opened over; it is the source of a save's thumbnail
  // and what is given back at the end.
  CopyWhole(m_Shown, &m_Kept);
  // With no third picture the clean view is empty, and ExecuteSlot's load skips the clean screen.
  MakeView(ctx.nPictures > 2 ? ctx.pPictures[2] : ScreenDesc{}, &m_Clean);
  CWorkPictures work(m_hMainWnd);
  // Any work picture that cannot be made ends the run with -1 before the loop.
  if (!work.Create(&m_Back, kVsWidth, kVsHeight, "Back Surface") ||
      !work.Create(&m_Chip, kChipWidth, kChipHeight, "Chip Surface") ||
      !work.Create(&m_YesNo, kYesNoWidth, kYesNoHeight, "YesNo Surface") ||
      !work.Create(&m_Capture, g_SaveItems[kThumbnail].w, g_SaveItems[kThumbnail].h, "Capture Surface") ||
      !work.Create(&m_Backup, kVsWidth, kVsHeight, "Backup Surface"))
    return kModeNotRun;
  // Held for the rest of Execute, so the in-step flag stays 0 through the run and the clean-up
  // after it.
  CInStepPause inStep;
  m_Font.Select(m_ScreenDesc.hDC, RendererFontWith(u8"ＭＳ ゴシック", 12));
  Run();
  m_Font.Restore();
  CloseEdits();
  work.Release();
  if (m_bLoaded) {
    StopDialogVoice();
    // After a load the core's save and load are enabled again and the screen's voice stopped; the
    // loaded game owns the picture from here.
    if (CCoreState* core = CoreState()) core->m_bSaveEnabled = core->m_bLoadEnabled = 1;
  } else {
    CopyWhole(m_Kept, &m_Shown);
    PaintWhole();
  }
  return m_nResult;
}

// Init runs at the start of each run, so every screen opens on the newest slot's page with nothing
// hovered.
void CSaveMode::Init() {
  m_bRunning = 1;
  m_nResult = 0;
  m_nPage = 0;
  m_nHover = m_nPrevHover = m_nNewest = m_nYnHover = m_nYnPrevHover = kNone;
  m_nOutcome = 0;
  SettleSaveFolder();  // a pair a crash cut short is whole again before its slot is shown
  const int newest = FindNewestSlot();
  if (newest >= 0) {
    m_nNewest = newest;
    // For example a newest slot of 37 opens page 3, with row 7 marked.
    m_nPage = newest / kRows;
  }
  ReadSlotTexts();
  const ModePictures& names = kPictures[m_nMode];
  if (!LoadBmpToBuffer(names.back, &m_Back) || !LoadAbmToBuffer(names.parts, &m_Chip) ||
      !LoadAbmToBuffer(names.dialog, &m_YesNo)) {
    // A picture that cannot be loaded ends the run with -1.
    m_nResult = kModeNotRun;
    m_bRunning = 0;
    return;
  }
  DrawScreen();
}

void CSaveMode::ReadSlotTexts() {
  // Page 3 reads slots 30 to 39; the quick slot is read on every page.
  for (int r = 0; r < kRows; ++r) m_Texts[r] = ReadSlotText(m_nPage * kRows + r);
  m_QuickText = ReadSlotText(kQuickSlot);
}

// Only for slot rows 0 to 9 and the quick slot.
int CSaveMode::SlotIndex(int item) const { return item == kQuick ? kQuickSlot : m_nPage * kRows + item; }
const SlotText& CSaveMode::TextOf(int item) const { return item == kQuick ? m_QuickText : m_Texts[item]; }

void CSaveMode::DrawScreen() {
  CopyWhole(m_Back, &m_Shown);
  for (int r = 0; r < kRows; ++r) {
    BlendControlLook(g_SaveItems[r], ControlLook::kNormal, m_Chip, &m_Shown);
    DrawSlotTexts(r);
  }
  for (int i = kFirstPageButton; i < kFirstPageButton + 10; ++i)
    BlendControlLook(g_SaveItems[i], i == kFirstPageButton + m_nPage ? ControlLook::kPressed : ControlLook::kNormal,
                     m_Chip, &m_Shown);
  BlendControlLook(g_SaveItems[kBack], ControlLook::kNormal, m_Chip, &m_Shown);
  if (m_nMode == 1) {
    BlendControlLook(g_SaveItems[kQuick], ControlLook::kNormal, m_Chip, &m_Shown);
    DrawSlotTexts(kQuick);
  }
  // The quick slot's thumbnail is shown only in the load screen, where that slot is drawn.
  if (IsSlot(m_nHover) || (m_nHover == kQuick && m_nMode == 1))
    ShowThumbnail(SlotIndex(m_nHover));
  else
    BlankThumbnail();
  PaintWhole();
}

void CSaveMode::DrawSlotTexts(int item) {
  const ControlRow& row = g_SaveItems[item];
  const SlotText& text = TextOf(item);
  // The first line at (x + 50, y + 8) for every slot; the comment at (x + 92, y + 26) only for a
  // used slot.
  g_AntiFont.DrawText(row.x + 50, text.line.c_str(), m_Shown.m_pBits, 0, row.y + 8,
                      static_cast<int>(text.line.size()));
  if (text.used)
    g_AntiFont.DrawText(row.x + 92, text.comment.c_str(), m_Shown.m_pBits, 0, row.y + 26,
                        static_cast<int>(text.comment.size()));
  if (item != kQuick && m_nNewest != kNone && SlotIndex(item) == m_nNewest) {
    // Row 21 is an offset within a slot row: on row 0 at (571, 59) the mark goes to (925, 77). It
    // never goes on the quick slot.
    ControlRow mark = g_SaveItems[kNewestMark];
    mark.x += row.x;
    mark.y += row.y;
    BlendControlLook(mark, ControlLook::kNormal, m_Chip, &m_Shown);
  }
}

void CSaveMode::ShowThumbnail(int index) {
  // A thumbnail that cannot be read shows the blank area instead.
  if (!ReadThumbnail(index, &m_Capture)) return BlankThumbnail();
  const ControlRow& area = g_SaveItems[kThumbnail];
  CopyBufferRect(&m_Shown, area.x, area.y, area.w, area.h, &m_Capture, 0, 0);
}

// The background's own thumbnail area, kept in the capture as what is shown.
void CSaveMode::BlankThumbnail() {
  const ControlRow& area = g_SaveItems[kThumbnail];
  // The capture always ends up holding what the thumbnail area shows.
  CopyBufferRect(&m_Capture, 0, 0, area.w, area.h, &m_Back, area.x, area.y);
  CopyBufferRect(&m_Shown, area.x, area.y, area.w, area.h, &m_Capture, 0, 0);
}

void CSaveMode::DrawItem(int item, bool pressed) {
  if (item == kNone) {
    // Leaving every item blanks the thumbnail; called with kNone when nothing was hovered before,
    // it does nothing.
    if (m_nPrevHover != kNone) BlankThumbnail();
    return;
  }
  const ControlRow& row = g_SaveItems[item];
  // The looks are alpha-blended, so the background goes under each one first.
  RestoreControl(row, m_Back, &m_Shown);
  const bool hovered = item == m_nHover;
  const ControlLook look = pressed ? ControlLook::kPressed : hovered ? ControlLook::kHover : ControlLook::kNormal;
  BlendControlLook(row, look, m_Chip, &m_Shown);
  if (IsSlot(item) || item == kQuick) {
    // A thumbnail changes only when a slot row gets the hover (not while pressed) or when the
    // hover leaves every item.
    if (hovered && !pressed) ShowThumbnail(SlotIndex(item));
    DrawSlotTexts(item);
  }
  // The current page's button keeps its pressed look whatever the hover.
  if (item == kFirstPageButton + m_nPage) BlendControlLook(row, ControlLook::kPressed, m_Chip, &m_Shown);
}

int CSaveMode::HitItem(int x, int y) const {
  // Items 0 to 20 (slot rows, page buttons, back); the mark and thumbnail rows are never hit.
  const int hit = HitControls(g_SaveItems, 0, kBack + 1, x, y);
  if (hit >= 0) return hit;
  if (m_nMode == 1 && HitControl(g_SaveItems[kQuick], x, y)) return kQuick;
  return kNone;
}

void CSaveMode::Update() {
  const int hit = HitItem(m_ptMouse.x, m_ptMouse.y);
  m_nHover = hit;
  // Redraws happen only when the hover changes; the old item goes back to normal before the new
  // one is drawn hovered.
  if (hit == m_nPrevHover) return;
  DrawItem(m_nPrevHover, false);
  DrawItem(m_nHover, false);
  m_nPrevHover = m_nHover;
  PaintWhole();
}

void CSaveMode::Say(int column) {
  // Holding Ctrl, or a stopped screen, plays no voice.
  if (IsDown(KEY_CTRL) || !m_bRunning) return;
  PlayScreenVoice(kVoices[m_nSpeaker][column]);
}

void CSaveMode::OnDecide() {
  const int item = m_nHover;
  const auto press = [this](int i) {
    DrawItem(i, true);
    PaintWhole();
    WaitDecideRelease(KEY_DECIDE);
  };
  // Saving may go to any slot, used or not; loading opens the dialog only for a used slot, the
  // quick slot included.
  if (IsSlot(item) && m_nMode == 0) {
    press(item);
    Say(0);
    Confirm(SlotIndex(item));
    DrawItem(item, false);
    PaintWhole();
  } else if ((IsSlot(item) || item == kQuick) && m_nMode == 1 && TextOf(item).used) {
    press(item);
    Say(2);
    Confirm(SlotIndex(item));
    if (m_bLoaded) {
      // A load ends the screen; Execute then leaves the loaded game's picture on the window.
      m_bRunning = 0;
    } else {
      DrawItem(item, false);
      PaintWhole();
    }
  } else if (IsPageButton(item)) {
    press(item);
    m_nPage = item - kFirstPageButton;
    ReadSlotTexts();
    // Redrawing items 0 to 20 puts the new page's texts in the rows, turns the old page button
    // back to normal and presses the new one through DrawItem.
    for (int i = 0; i <= kBack; ++i) DrawItem(i, false);
    if (m_nMode == 1) DrawItem(kQuick, false);
  } else if (item == kBack) {
    press(item);
    m_bRunning = 0;
  }
  PaintWhole();
  // Every decide, even with nothing hovered, waits for the release so one press is one action.
  WaitDecideRelease(KEY_DECIDE);
}

void CSaveMode::OnCancel() {
  WaitDecideRelease(KEY_CANCEL);
  // m_nResult is kept as it is: 0, or the last slot saved + 1.
  m_bRunning = 0;
}

namespace {

enum Dir { kUp, kDown, kLeft, kRight };

// Where an arrow puts the cursor from the hovered item; -1 it stays.
int ArrowTarget(int hover, int dir, int page, bool load) {
  const int pageButton = kFirstPageButton + page;
  // With nothing hovered any arrow goes to the first slot row.
  if (hover == CSaveMode::kNone) return 0;
  if (IsSlot(hover)) {
    switch (dir) {
      // Up from row 0 goes to the current page's button, down from row 9 to back; left reaches the
      // quick slot only on the load screen.
      case kUp: return hover == 0 ? pageButton : hover - 1;
      case kDown: return hover == kRows - 1 ? kBack : hover + 1;
      case kLeft: return load ? kQuick : -1;
      default: return -1;
    }
  }
  if (IsPageButton(hover)) {
    switch (dir) {
      case kDown: return 0;
      // The page buttons do not wrap at either end.
      case kLeft: return hover > kFirstPageButton ? hover - 1 : -1;
      case kRight: return hover < kFirstPageButton + 9 ? hover + 1 : -1;
      default: return -1;
    }
  }
  if (hover == kBack) return dir == kUp ? kRows - 1 : -1;
  // The quick slot leads up to the page button and right to row 0.
  if (hover == kQuick) return dir == kUp ? pageButton : dir == kRight ? 0 : -1;
  return -1;
}

}  // namespace

void CSaveMode::OnArrow(uint32_t code, int dir) {
  WaitDecideRelease(code);
  // Only the cursor moves; Update then takes the hover from the new cursor position.
  const int target = ArrowTarget(m_nHover, dir, m_nPage, m_nMode == 1);
  if (target >= 0) SetCursorGamePos(Centre(g_SaveItems[target]));
  WaitDecideRelease(code);
}

// Each arrow handler passes its own input code, so that OnArrow waits for that input's release.
void CSaveMode::OnUp() { OnArrow(KEY_UP, kUp); }
void CSaveMode::OnDown() { OnArrow(KEY_DOWN, kDown); }
void CSaveMode::OnLeft() { OnArrow(KEY_LEFT, kLeft); }
void CSaveMode::OnRight() { OnArrow(KEY_RIGHT, kRight); }
