// The backlog view as a wait state: opened over the scene, paged through
// with the wheel, the page keys and its buttons, closed back to the state it
// was opened in. The newest entry ends a page for as long as a page is being
// found and drawn; that temporary end is undone before any message is pumped,
// since a pumped message may change the backlog.
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/key_manager.h"
#include "frame/menu.h"
#include "frame/window.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/screen/virtual_screen.h"
#include "platform/platform.h"
#include "scenario/backlog/backlog.h"
#include "scenario/backlog/backlog_list.h"
#include "scenario/backlog/backlog_page.h"
#include "scenario/message/choice.h"
#include "scenario/core_state.h"
#include "scenario/message/game_cursor.h"
#include "scenario/window/message_draw.h"
#include "scenario/message/message_input.h"
#include "scenario/message/message_input_parts.h"
#include "scenario/window/message_window.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "scenario/scene/screen_selector.h"
#include "scenario/script/script_context.h"
#include "scenario/sound/play_by_kind.h"

namespace {

// The newest entry given a page end until Undo (or the end of the scope).
class MsgTextGuard {
 public:
  // Gives the newest entry a page end by swapping its value block for a copy with "\\f" appended,
  // keeping the old block to restore later. It changes nothing when the newest node is not a
  // backlog entry, has no value, already ends a page, or the copy cannot be allocated; Undo then
  // has nothing to do.
  MsgTextGuard() {
    CVarNode* newest = VarListTail(g_pBacklogList);
    if (!newest || newest->m_nType != VT_BACKLOG || !newest->m_pValue) return;
    const char* text = VarText(newest);
    if (EndsBacklogPage(text)) return;
    // The header and text are copied as one block, without the text's terminator. The 3 extra
    // bytes hold the backslash, the 'f' and a new terminator. For a text "abc" the copy is
    // kBacklogHeaderSize + 3 + 3 bytes long.
    const size_t length = kBacklogHeaderSize + std::strlen(text);
    auto* copy = static_cast<char*>(std::malloc(length + 3));
    if (!copy) return;
    std::memcpy(copy, newest->m_pValue, length);
    std::memcpy(copy + length, "\\f", 3);
    m_pNode = newest;
    m_pPrevious = newest->m_pValue;
    newest->m_pValue = copy;
  }
  ~MsgTextGuard() { Undo(); }
  MsgTextGuard(const MsgTextGuard&) = delete;
  MsgTextGuard& operator=(const MsgTextGuard&) = delete;

  // Frees the copy and puts the original block back. Clearing m_pNode makes a second call, such as
  // the destructor's after an explicit Undo, do nothing.
  void Undo() {
    if (!m_pNode) return;
    std::free(m_pNode->m_pValue);
    m_pNode->m_pValue = m_pPrevious;
    m_pNode = nullptr;
  }

 private:
  CVarNode* m_pNode = nullptr;
  void* m_pPrevious = nullptr;
};

constexpr int kPageFrames = 2;
constexpr int kButtonFrames = 4;
// WM_MOUSEWHEEL carries the wheel delta in the high word of wParam, so these post +1 and -1.
constexpr WPARAM kWheelUpOne = 0x10000, kWheelDownOne = 0xFFFF0000u;
constexpr int8_t kNormal = 0, kHover = 1, kPressed = 2;
// A button picture stacks its three cels vertically, so one cel is a third of the picture's
// height.
constexpr int kButtonCels = 3;

// A node without a value never ends a page.
bool EndsPage(CVarNode* node) { return node->m_pValue && EndsBacklogPage(VarText(node)); }

// The entry that ends the page starting at `first`.
CVarNode* PageEnd(CVarNode* first) {
  // Walks forward to the first entry that ends a page; the list's tail stands in when none does.
  CVarNode* node = first;
  while (node->m_pNext && !EndsPage(node)) node = node->m_pNext;
  return node;
}

// The first entry of the page that `node` lies on.
CVarNode* PageStart(CVarNode* node) {
  while (node->m_pPrev && !EndsPage(node->m_pPrev)) node = node->m_pPrev;
  // Walks back until the previous entry ends a page or the list's head is reached.
  return node;
}

// Null only when the backlog is empty.
CVarNode* LastPage() {
  CVarNode* newest = VarListTail(g_pBacklogList);
  return newest ? PageStart(newest) : nullptr;
}

// While the view is open, the back-to-title menu item is greyed and the core state records the
// lock; 0 re-enables the item.
void SetTitleLocked(int locked) {
  if (CCoreState* core = CoreState()) core->m_bTitleLocked = locked;
  if (!g_hMainWnd) return;
  plat::Get().EnableMenuItem(g_hMainWnd, IDM_BACK_TO_TITLE, locked == 0);
  plat::Get().DrawMenuBar(g_hMainWnd);
}

bool HasImage(const CButton* b) { return b && b->m_szName[0] && b->m_pPixels; }

// Saves the wait state to go back to in g_nPendingSaved, which BacklogClose restores, and starts
// every button at its normal cel.
void Open(CVarNode* page) {
  g_nPendingSaved = g_nPending;
  g_nPending = PND_BACKLOG;
  for (CButton* b : g_apBacklogBtn)
    if (HasImage(b)) b->m_nCel = kNormal;
  SetTitleLocked(1);
  g_pBacklogPage = page;
}

// The guard's page end must last while the page's end is searched and drawn, and must be gone
// before the wait.
void ShowPage(CVarNode* page, MsgTextGuard& guard, bool recompose) {
  g_pBacklogPage = page;
  // Only opening or jumping recomposes the scene; paging within an open view redraws on the scene
  // as it stands.
  if (recompose) RedrawScene(1);
  DrawBacklogView();
  guard.Undo();
  WaitFrames(kPageFrames);
}

// Hit test against one cel of the button, at the view's offset; the edges count as outside.
bool CursorOnButton(const CButton& b, int x, int y) {
  const CMsgWindow* view = g_pBacklogWnd;
  return InsideStrict(x, y, view->m_nX + b.m_nX, view->m_nY + b.m_nY, b.m_nWidth, b.m_nHeight / kButtonCels);
}

// Stores the state in m_nCel so that the hover check compares against what is drawn, then presents
// only the button's cel.
void DrawViewButton(CButton* b, int8_t state) {
  const CMsgWindow* view = g_pBacklogWnd;
  b->m_nCel = state;
  const int x = view->m_nX + b->m_nX, y = view->m_nY + b->m_nY;
  DrawButton(b, x, y, state, b->m_nLastCel, kScreenFront, kScreenScene);
  PresentArea(x, y, b->m_nWidth, b->m_nHeight / kButtonCels);
}

// Posted rather than handled here, so the page turn happens when the main window reads its message
// queue.
void PostWheel(WPARAM wParam) {
  if (g_hMainWnd) plat::Get().PostMessage(g_hMainWnd, WM_MOUSEWHEEL, wParam, 0);
}

// The voice as the typewriter played it: after the script's voice prefix.
void ReplayVoice(const char* name) {
  // The "cv" root variable, when it holds a string, is the prefix. The name is bounded by the
  // field's size because szVoice may fill all 32 bytes without a terminator. For example, a prefix
  // "v/" and a name "a01" play "v/a01".
  std::string file;
  if (const CVarNode* prefix = FindRootVar("cv"); prefix && prefix->m_nType == VT_STRING)
    file = static_cast<const char*>(prefix->m_pValue);
  file.append(name, strnlen(name, sizeof CBacklogEntry::szVoice));
  PlayNamedSound("cv", file.data(), 1, 0);
}

}  // namespace

// The view is open exactly while the wait state is PND_BACKLOG.
bool BacklogViewOpen() { return g_nPending == PND_BACKLOG; }

// Recomposes the scene, returns to the saved wait state, redraws the message page over the whole
// picture and stops any replayed voice. It puts the cursor back on the first choice when the saved
// state was a choice, then clears the view state and unlocks the title.
void BacklogClose() {
  RedrawScene(0);
  g_nPending = g_nPendingSaved;
  DrawMessagePage(nullptr, 0);
  PresentArea(0, 0, kVsWidth, kVsHeight);
  if (g_nPending == PND_SLCT) MoveCursorToFirstChoice();
  StopVoice();
  g_pBacklogPage = nullptr;
  g_nPendingSaved = 0;
  SetTitleLocked(0);
}

// Drops the view's state without redrawing or restoring the wait state. The title is unlocked only
// if it was locked.
void BacklogForget() {
  g_pBacklogPage = nullptr;
  g_nPendingSaved = 0;
  if (CoreState() && CoreState()->m_bTitleLocked) SetTitleLocked(0);
}

// Acts only while the current window is shown and the game waits at a prompt or a choice, or the
// view is already open. Key 0x400 shows the oldest page (the list's head); any other key shows the
// newest page.
void BacklogShowEnd(uint32_t key) {
  const CMsgWindow* window = CurrentMsgWindow();
  if (!window || window->m_nShown != 1) return;
  if (g_nPending != PND_PROMPT && g_nPending != PND_FPROMPT && g_nPending != PND_SLCT && !BacklogViewOpen()) return;
  if (!g_pBacklogList) return;
  // Taken before the page is chosen, so that LastPage and the draw see the newest entry as ending
  // its page.
  MsgTextGuard guard;
  CVarNode* page = key == 0x400 ? g_pBacklogList : LastPage();
  if (!BacklogViewOpen()) Open(page);
  ShowPage(page, guard, true);
}

// A negative delta pages toward newer entries and a positive one toward older entries. With the
// view closed, only a positive delta opens it, at the newest page.
void BacklogWheel(int delta) {
  if (!g_pBacklogList) return;
  MsgTextGuard guard;
  if (!BacklogViewOpen()) {
    if (delta < 0) return;
    CVarNode* page = LastPage();
    Open(page);
    return ShowPage(page, guard, true);
  }
  // Recovers a cleared page pointer by taking the newest page.
  if (!g_pBacklogPage) g_pBacklogPage = LastPage();
  if (delta < 0) {
    CVarNode* next = PageEnd(g_pBacklogPage)->m_pNext;
    if (next) return ShowPage(next, guard, false);
    // Past the last page the view closes; the page end is removed first so the message page is
    // redrawn from the real text.
    guard.Undo();
    return BacklogClose();
  }
  CVarNode* before = g_pBacklogPage->m_pPrev;
  // On the first page the same page is drawn again.
  ShowPage(before ? PageStart(before) : g_pBacklogPage, guard, false);
}

// Returns 1 when a button with a picture lies under the cursor, else 0. With pressOnly 1 it only
// draws the button pressed. Otherwise: buttons 0 and 1 wait, then post a wheel step up or down; 2
// and 3 act as Home and End; any other acts as cancel.
int BacklogClickButton(int pressOnly) {
  if (!g_pBacklogWnd) return 0;
  int x = 0, y = 0;
  GetGameCursorPos(&x, &y);
  for (int index = 0; index < kBacklogButtons; ++index) {
    CButton* b = g_apBacklogBtn[index];
    if (!HasImage(b) || !CursorOnButton(*b, x, y)) continue;
    DrawViewButton(b, kPressed);
    if (pressOnly == 1) return 1;
    // Reset before the action, so that a view that stays open redraws this button as normal with
    // the others.
    b->m_nCel = kNormal;
    switch (index) {
      case 0:
        WaitFrames(kButtonFrames);
        PostWheel(kWheelUpOne);
        break;
      case 1:
        WaitFrames(kButtonFrames);
        PostWheel(kWheelDownOne);
        break;
      case 2: MsgOnKey(KEY_HOME); break;
      case 3: MsgOnKey(KEY_END); break;
      // As the cancel key: in skip mode it ends skip mode and the view stays.
      default: MsgOnKey(KEY_CANCEL); break;
    }
    // A closed view leaves its buttons off the picture.
    if (BacklogViewOpen())
      for (CButton* other : g_apBacklogBtn)
        if (HasImage(other)) DrawViewButton(other, kNormal);
    return 1;
  }
  // Reached too when no button has a picture or the cursor is on none.
  return 0;
}

// Replays every voiced entry on the shown page whose rectangle holds the cursor, stopping at the
// entry that ends the page.
void BacklogReplayVoice() {
  int x = 0, y = 0;
  GetGameCursorPos(&x, &y);
  for (CVarNode* node = g_pBacklogPage; node; node = node->m_pNext) {
    if (node->m_nType == VT_BACKLOG && node->m_pValue && BacklogHeader(node)->szVoice[0] &&
        CursorInEntry(*BacklogHeader(node), x, y))
      ReplayVoice(BacklogHeader(node)->szVoice);
    if (EndsPage(node)) break;
  }
}

// A pressed button stays pressed while the cursor remains on it; otherwise it shows hover or
// normal, and only changed buttons are redrawn. The entry index counts every node, as the draw
// does, so it matches g_nBacklogHoverLine. A change of hovered entry redraws the whole view to
// recolour it.
void BacklogHover() {
  if (!g_pBacklogWnd) return;
  int x = 0, y = 0;
  GetGameCursorPos(&x, &y);
  for (CButton* b : g_apBacklogBtn) {
    if (!HasImage(b)) continue;
    const int8_t state = CursorOnButton(*b, x, y) ? (b->m_nCel == kPressed ? kPressed : kHover) : kNormal;
    if (state != b->m_nCel) DrawViewButton(b, state);
  }
  int hovered = -1, index = 0;
  for (CVarNode* node = g_pBacklogPage; node; node = node->m_pNext, ++index) {
    if (node->m_nType == VT_BACKLOG && node->m_pValue && BacklogHeader(node)->szVoice[0] &&
        CursorInEntry(*BacklogHeader(node), x, y))
      hovered = index;
    if (EndsPage(node)) break;
  }
  if (hovered != g_nBacklogHoverLine) DrawBacklogView();
}
