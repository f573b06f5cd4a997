// The save dialog's comment box: two hidden boxes made at start-up, the one
// of the current screen mode shown over the dialog's comment row while the
// dialog is open, and the messages the screen takes from them.
#include "frame/key_manager.h"
#include "graphics/screen/screen_coords.h"
#include "graphics/screen/screen_mode.h"
#include "graphics/screen/virtual_screen.h"
#include "platform/platform.h"
#include "scenario/saved/save_slot_record.h"
#include "screens/save_mode.h"

namespace {

constexpr int kCommentRow = 27;
constexpr uint32_t kWindowBoxId = 100, kStretchedBoxId = 101;
constexpr size_t kCommentMax = kSlotCommentField - 1;

// The comment row where the picture lies in the client area.
RECT CommentRect(const PictureArea& area) {
  const ControlRow& row = g_SaveItems[kCommentRow];
  const POINT a = PictureToClient(area, POINT{row.x, row.y});
  const POINT b = PictureToClient(area, POINT{row.x + row.w, row.y + row.h});
  return RECT{a.x, a.y, b.x, b.y};
}

void CreateEdit(CChildEditWnd* edit, HWND window, const RECT& r, uint32_t id) {
  edit->Create(window, r.left, r.top, r.right - r.left, r.bottom - r.top, id);
}

}  // namespace

// The stretched mode's box is made over the row of the picture stretched to
// the screen, since its face takes the box's height when it is made.
void CSaveMode::CreateEdits(HWND window) {
  plat::IPlatform& p = plat::Get();
  const PictureArea stretched = StretchDestination(p.GetSystemMetric(plat::Metric::ScreenWidth),
                                                   p.GetSystemMetric(plat::Metric::ScreenHeight));
  CreateEdit(&m_Edit[0], window, CommentRect(PictureArea{0, 0, kVsWidth, kVsHeight}), kWindowBoxId);
  CreateEdit(&m_Edit[1], window, CommentRect(stretched), kStretchedBoxId);
}

int CSaveMode::ActiveEditIndex() { return g_nScreenMode == 1 ? 1 : 0; }
CChildEditWnd* CSaveMode::ActiveEdit() { return &m_Edit[ActiveEditIndex()]; }

// Over the comment row of the picture as it is placed in the current mode
// (the centring offsets of mode 2, the stretch of mode 1).
void CSaveMode::MoveEdit(CChildEditWnd* edit) {
  const RECT r = CommentRect(CurrentPictureArea());
  edit->Move(r.left, r.top, r.right - r.left, r.bottom - r.top, 1);
}

bool CSaveMode::EditHasFocus() { return m_bEditOpen && ActiveEdit()->HasFocus(); }

void CSaveMode::OpenEdit(const std::string& text) {
  CChildEditWnd* edit = ActiveEdit();
  MoveEdit(edit);
  edit->Show(SW_SHOW);
  m_nShownEdit = ActiveEditIndex();
  m_bEditOpen = 1;
  SetEditText(edit, text.substr(0, kEditReadLimit));
  KeepEditTextWithin(edit, kCommentMax);
  plat::Get().SendMessage(edit->Handle(), EM_SETSEL, 0, static_cast<LPARAM>(-1));
}

void CSaveMode::CloseEdits() {
  for (CChildEditWnd& edit : m_Edit) edit.Show(SW_HIDE);
  m_bEditOpen = 0;
  m_bEditHeld = false;
}

// The text comes from the box shown now: between the window and mode 2 (and
// through the window on the way between the full-screen modes) that box
// stays the same one. Under a question the box comes back in the mode of
// its end.
void CSaveMode::SwitchEdit(int target) {
  if (!m_bEditOpen || m_bEditHeld) return;
  const int toIndex = target == 0 ? 1 : 0;
  CChildEditWnd* to = &m_Edit[toIndex];
  CChildEditWnd* from = &m_Edit[m_nShownEdit];
  const std::string text = GetEditText(from);
  if (from != to) from->Show(SW_HIDE);
  m_nShownEdit = toIndex;
  MoveEdit(to);
  to->Show(SW_SHOW);
  SetEditText(to, text);
  plat::Get().SendMessage(to->Handle(), EM_SETSEL, 0, static_cast<LPARAM>(-1));
}

void CSaveMode::HideEditForQuestion() {
  if (!m_bEditOpen || m_bEditHeld) return;
  m_HeldText = GetEditText(ActiveEdit());
  m_HeldSelection = GetEditSelection(ActiveEdit());
  m_bEditHeld = true;
  ActiveEdit()->Show(SW_HIDE);
}

void CSaveMode::ShowEditAfterQuestion() {
  if (!m_bEditHeld) return;
  m_bEditHeld = false;
  if (!m_bEditOpen || !m_bRunning) return;
  CChildEditWnd* edit = ActiveEdit();
  MoveEdit(edit);
  edit->Show(SW_SHOW);
  m_nShownEdit = ActiveEditIndex();
  SetEditText(edit, m_HeldText);
  SetEditSelection(edit, m_HeldSelection);
}

LRESULT CSaveMode::OnMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND && HIWORD(wParam) == EN_UPDATE &&
      (LOWORD(wParam) == kWindowBoxId || LOWORD(wParam) == kStretchedBoxId)) {
    KeepEditTextWithin(&m_Edit[LOWORD(wParam) == kStretchedBoxId ? 1 : 0], kCommentMax);
  } else if (msg == WM_KEYDOWN && wParam == VK_TAB) {
    if (m_nMode == 0 && m_bEditOpen && !ActiveEdit()->HasFocus())
      ActiveEdit()->SetFocus();
    else
      plat::Get().SetFocus(m_hMainWnd);
  } else if (msg == WM_KEYDOWN && wParam == VK_RETURN && EditHasFocus()) {
    m_bReturn = 1;
  }
  return IProgMode::OnMessage(hwnd, msg, wParam, lParam);
}
