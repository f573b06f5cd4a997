// The save screen's dialog: yes and no over the screen, in the save screen
// with the comment box, run in a loop of its own inside the decide handler.
#include <cstring>

#include "frame/key_manager.h"
#include "graphics/picture/blit.h"
#include "graphics/picture/scale_kernels.h"
#include "graphics/screen/screen_coords.h"
#include "graphics/screen/virtual_screen.h"
#include "graphics/screen/window_present.h"
#include "platform/platform.h"
#include "scenario/saved/save_slots.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/commands/window_title.h"
#include "screens/mode_pictures.h"
#include "screens/mode_voice.h"
#include "screens/save_mode.h"

namespace {

// Offsets from DialogBase(): base + 0 is the frame, base + 1 yes, base + 2 no, so m_nYnHover holds
// 1, 2 or kNone.
constexpr int kYes = 1, kNo = 2;
// Every input the dialog handles; while the input method composes, each is waited out so that no
// key it takes also acts on the dialog.
constexpr uint32_t kReleaseCodes[] = {KEY_DECIDE, KEY_CANCEL, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_CTRL};

// For the save dialog's yes row {352, 326, 152, 56} this gives (428, 354).
POINT Centre(const ControlRow& r) { return POINT{r.x + r.w / 2, r.y + r.h / 2}; }

}  // namespace

// m_Backup keeps the screen as it was under the dialog; DrawConfirmButton restores from it, and it
// is copied back when the dialog closes without a load.
int CSaveMode::Confirm(int index) {
  CopyWhole(m_Shown, &m_Backup);
  m_bReturn = 0;
  m_nYnHover = m_nYnPrevHover = kNone;
  m_nOutcome = 0;
  const int base = DialogBase();
  for (int i = 0; i < 3; ++i) BlendControlLook(g_SaveItems[base + i], ControlLook::kNormal, m_YesNo, &m_Shown);
  PaintWhole();
  // The cursor starts on yes, so the next ConfirmUpdate finds yes hovered.
  MoveCursorSmooth(Centre(g_SaveItems[base + kYes]));
  if (m_nMode == 0) {
    PumpMessage();
    const SlotText& slot = index == kQuickSlot ? m_QuickText : m_Texts[index % 10];
    // m_Texts holds the current page's rows, and a slot index is page * 10 + row, so index % 10 is
    // the row. An empty comment, or one equal to the caption, starts the box with g_szCaption.
    OpenEdit(slot.comment.empty() || slot.comment == slot.caption ? std::string(g_szCaption) : slot.comment);
  }
  while (m_nOutcome == 0) {
    ConfirmUpdate();
    if (IsEditComposing(ActiveEdit())) {
      // The input method takes the keys while it composes.
      for (uint32_t code : kReleaseCodes) WaitDecideRelease(code);
    } else if (IsDown(KEY_DECIDE)) {
      ConfirmDecide(index);
    } else if (IsDown(KEY_CANCEL)) {
      ConfirmCancel();
    } else if (IsDown(KEY_UP)) {
      // Up and down keep the hovered button, left goes to yes and right to no; with nothing
      // hovered every arrow goes to no.
      ConfirmArrow(KEY_UP, kNo, kYes, kNo);
    } else if (IsDown(KEY_DOWN)) {
      ConfirmArrow(KEY_DOWN, kNo, kYes, kNo);
    } else if (IsDown(KEY_LEFT)) {
      ConfirmArrow(KEY_LEFT, kNo, kYes, kYes);
    } else if (IsDown(KEY_RIGHT)) {
      ConfirmArrow(KEY_RIGHT, kNo, kNo, kNo);
    }
    PresentStretched(nullptr, nullptr);
    // The pump runs only while the dialog is still open; a 0 from it ends the loop with m_nOutcome
    // still 0, which Confirm returns.
    if (m_nOutcome == 0 && !PumpMessage(kClipRestMs)) break;
  }
  // After a load the screen ends, so its pictures and the comment box are left as they are.
  if (m_bLoaded) return m_nOutcome;
  CloseEdits();
  CopyWhole(m_Backup, &m_Shown);
  // A finished save changed one slot's texts and the newest mark, so the page's texts are read
  // again and items 0 to 20 redrawn.
  if (m_nOutcome == 1) {
    ReadSlotTexts();
    for (int i = 0; i <= 20; ++i) DrawItem(i, false);
  }
  // The capture is set to the thumbnail area now on screen, which ExecuteSlot's scaled picture may
  // have replaced.
  const ControlRow& area = g_SaveItems[22];
  CopyBufferRect(&m_Shown, area.x, area.y, area.w, area.h, &m_Capture, 0, 0);
  PaintWhole();
  return m_nOutcome;
}

// m_bReturn is set by OnMessage when Return is pressed in the comment box; the focus goes back to
// the main window and the cursor to yes.
void CSaveMode::ConfirmUpdate() {
  if (m_bReturn) {
    if (EditHasFocus()) plat::Get().SetFocus(m_hMainWnd);
    MoveCursorSmooth(Centre(g_SaveItems[DialogBase() + kYes]));
    m_bReturn = 0;
    WaitDecideRelease(KEY_DECIDE);
  }
  const int hit = HitControls(g_SaveItems, DialogBase() + kYes, 2, m_ptMouse.x, m_ptMouse.y);
  m_nYnHover = hit < 0 ? kNone : hit - DialogBase();
  // Nothing is redrawn unless the hovered button changed; DrawConfirmButton ignores kNone, so
  // moving on or off a button redraws only the one concerned.
  if (m_nYnHover == m_nYnPrevHover) return;
  DrawConfirmButton(m_nYnPrevHover, false);
  DrawConfirmButton(m_nYnHover, false);
  m_nYnPrevHover = m_nYnHover;
  PaintWhole();
}

void CSaveMode::DrawConfirmButton(int button, bool pressed) {
  if (button != kYes && button != kNo) return;
  const ControlRow& frame = g_SaveItems[DialogBase()];
  const ControlRow& row = g_SaveItems[DialogBase() + button];
  RestoreControl(row, m_Backup, &m_Shown);
  // The button's own dialog pixels sit in m_YesNo at their offset from the frame: for the save
  // dialog's yes, (352 - 336, 326 - 208) = (16, 118).
  AlphaBlit(&m_Shown, row.x, row.y, row.w, row.h, &m_YesNo, row.x - frame.x, row.y - frame.y);
  const ControlLook look =
      button != m_nYnHover ? ControlLook::kNormal : pressed ? ControlLook::kPressed : ControlLook::kHover;
  BlendControlLook(row, look, m_YesNo, &m_Shown);
}

void CSaveMode::ConfirmDecide(int index) {
  if (EditHasFocus()) {
    WaitDecideRelease(KEY_DECIDE);
    // Return in the box: the next update moves the focus and the cursor.
    if (m_bReturn && m_nYnHover != kYes) return;
    m_bReturn = 0;
  }
  if (m_nYnHover == kYes || m_nYnHover == kNo) {
    DrawConfirmButton(m_nYnHover, true);
    PaintWhole();
    WaitDecideRelease(KEY_DECIDE);
  }
  if (m_nYnHover == kYes) {
    // A failed save leaves m_nOutcome at 0, so the dialog stays open; the slot's thumbnail is read
    // back into m_Capture, over the scaled picture ExecuteSlot wrote there.
    if (ExecuteSlot(index)) {
      if (index != kQuickSlot) m_nNewest = index;
      m_nOutcome = 1;
    } else {
      ReadThumbnail(index, &m_Capture);
    }
  } else if (m_nYnHover == kNo) {
    m_nOutcome = 2;
  }
  WaitDecideRelease(KEY_DECIDE);
}

// Space and the arrows belong to the comment while the box has the focus.
void CSaveMode::ConfirmCancel() {
  // Cancel does nothing while the box has the focus; otherwise the dialog closes as declined.
  if (EditHasFocus()) return;
  WaitDecideRelease(KEY_CANCEL);
  m_nOutcome = 2;
  WaitDecideRelease(KEY_CANCEL);
}

void CSaveMode::ConfirmArrow(uint32_t code, int fromNone, int fromYes, int fromNo) {
  if (EditHasFocus()) return;
  WaitDecideRelease(code);
  // The arrow's target depends on which button is hovered now, as the three arguments give it.
  const int to = m_nYnHover == kYes ? fromYes : m_nYnHover == kNo ? fromNo : fromNone;
  SetCursorGamePos(Centre(g_SaveItems[DialogBase() + to]));
  WaitDecideRelease(code);
}

int CSaveMode::ExecuteSlot(int index) {
  if (m_nMode == 1) {
    // The game's fade-in starts from the picture the screen shows; a load
    // that fails gives the clean screen back.
    CBuffer kept;
    // The copy of the clean screen is made only if there is one and the heap buffer can be
    // created.
    const bool keep = !m_Clean.IsEmpty() && kept.Create(CBuffer::kModeHeap, kVsWidth, kVsHeight) == CBuffer::kCreateOk;
    if (keep) CopyWhole(m_Clean, &kept);
    if (!m_Clean.IsEmpty()) CopyWhole(m_Shown, &m_Clean);
    const int loaded = LoadGame(index, 0);
    if (!loaded && keep) CopyWhole(kept, &m_Clean);
    kept.Destroy();
    if (!loaded) return 0;
    m_bLoaded = true;
    // kQuickSlotResult for the quick slot, otherwise the slot index + 1, as Execute's result.
    m_nResult = index == kQuickSlot ? kQuickSlotResult : index + 1;
    return 1;
  }
  Say(1);
  // The box's text is copied into g_szSaveComment, bounded by that buffer's size, for SaveGame,
  // and cleared straight after it.
  SjisCopy(g_szSaveComment, sizeof g_szSaveComment, GetEditText(ActiveEdit()).c_str());
  // The kept picture is the game's; an exact half goes through 2 x 2 averages.
  ScaleBlitSelect(&m_Capture, 0, 0, m_Capture.Width(), m_Capture.Height(), &m_Kept, 0, 0, m_Kept.Width(),
                  m_Kept.Height(), 1);
  // m_nResult records the last slot saved; the screen stays open after a save.
  const int saved = SaveGame(index, m_Capture.m_pBits, m_Capture.Width(), m_Capture.Height());
  g_szSaveComment[0] = '\0';
  if (saved) m_nResult = index + 1;
  return saved;
}
