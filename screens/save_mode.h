// The save screen and the load screen (one class, a mode): ten pages of ten
// slots, each with its number, its file's date and its comment, the hovered
// slot's thumbnail, and in the load screen the quick slot. A chosen slot is
// confirmed in a dialog over the screen; saving asks for a comment in a
// one-line box there. A save leaves the screen open, a load ends it.
#pragma once
#include <cstdint>
#include <string>

#include "frame/child_edit_window.h"
#include "graphics/picture/buffer.h"
#include "screens/control_row.h"
#include "screens/mode_font.h"
#include "screens/prog_mode.h"
#include "screens/save_slot_texts.h"

constexpr int kSaveItemCount = 31;
// 0 to 9 the slot rows, 10 to 19 the page buttons, 20 back, 21 the newest
// mark (within a slot row), 22 the thumbnail, 23 the quick slot; 24 to 27
// the save dialog (frame, yes, no, comment box), 28 to 30 the load dialog.
extern const ControlRow g_SaveItems[kSaveItemCount];

class CSaveMode : public IProgMode {
 public:
  // The two hidden comment boxes on the main window (once, at start-up).
  void CreateEdits(HWND window);
  // mode 0 save, 1 load. The shown picture and the kept one (the core's back
  // buffer), and for loading the clean screen. -1 when it could not start or
  // the window closed; 0 nothing done; a saved slot's index + 1 (the last
  // one); a loaded slot's index + 1, 101 for the quick slot.
  int Execute(const ModeContext& ctx, int mode);
  // The front screen's picture as the thumbnail of the quick slot, saved
  // there with no screen and no comment: SaveGame's result.
  int QuickSave(HWND window, const ScreenDesc& front);
  // After a change of the screen mode: 0 into mode 1, 1 into the others. An
  // open comment box hands its text to the box of the new mode.
  void SwitchEdit(int target);
  // A question over the open comment box: the box goes under it, and comes
  // back with its text afterwards.
  void HideEditForQuestion();
  void ShowEditAfterQuestion();

  // The comment boxes' change notices (the comment's limit), Tab and Return.
  LRESULT OnMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) override;
  void Init() override;
  void Update() override;
  void OnDecide() override;
  void OnCancel() override;
  void OnUp() override;
  void OnDown() override;
  void OnLeft() override;
  void OnRight() override;

  static constexpr int kNone = 0xFF;

 private:
  void ReadSlotTexts();
  void DrawScreen();
  void DrawItem(int item, bool pressed);
  void DrawSlotTexts(int item);
  void ShowThumbnail(int index);
  void BlankThumbnail();
  int HitItem(int x, int y) const;
  int SlotIndex(int item) const;
  const SlotText& TextOf(int item) const;
  void Say(int column);
  void OnArrow(uint32_t code, int dir);

  // The dialog (save_confirm.cpp): its inner loop and what it does.
  int Confirm(int index);
  void ConfirmUpdate();
  void ConfirmDecide(int index);
  void ConfirmCancel();
  void ConfirmArrow(uint32_t code, int fromNone, int fromYes, int fromNo);
  void DrawConfirmButton(int button, bool pressed);
  int ExecuteSlot(int index);
  int DialogBase() const { return m_nMode == 0 ? 24 : 28; }

  // The comment boxes (save_comment_box.cpp).
  int ActiveEditIndex();
  CChildEditWnd* ActiveEdit();
  void MoveEdit(CChildEditWnd* edit);
  void OpenEdit(const std::string& text);
  void CloseEdits();
  bool EditHasFocus();

  CChildEditWnd m_Edit[2];  // id 100 for the window and mode 2, id 101 for mode 1
  CBuffer m_Shown;
  CBuffer m_Kept;
  CBuffer m_Clean;  // load screen only
  CBuffer m_Back;
  CBuffer m_Chip;
  CBuffer m_YesNo;
  CBuffer m_Backup;
  CBuffer m_Capture;
  int m_nPage = 0;
  int m_nHover = kNone;
  int m_nPrevHover = kNone;
  int m_nNewest = kNone;
  int m_nMode = 0;
  int m_nYnHover = kNone;
  int m_nYnPrevHover = kNone;
  int m_nOutcome = 0;  // 0 open, 1 done, 2 declined
  bool m_bLoaded = false;
  CModeFont m_Font;
  SlotText m_Texts[10];
  SlotText m_QuickText;
  int32_t m_bReturn = 0;
  int32_t m_bEditOpen = 0;
  int m_nShownEdit = 0;  // the box over the dialog while it is open
  int32_t m_nSpeaker = 0;
  std::string m_HeldText;  // the comment under a question, and where its caret stood
  EditSelection m_HeldSelection;
  bool m_bEditHeld = false;
};
