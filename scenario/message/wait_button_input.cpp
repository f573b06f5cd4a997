// The player during a button wait: hover and pressed looks, a click that
// chooses, the right-click value, and the keys that move between buttons.
#include "graphics/scene/button_caption.h"
#include "graphics/screen/screen_coords.h"
#include "graphics/scene/sprite.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/message/game_cursor.h"
#include "scenario/message/message_input_parts.h"
#include "scenario/message/pending.h"
#include "scenario/scene/screen_selector.h"
#include "scenario/script/var_value.h"
#include "scenario/message/wait_buttons.h"

namespace {

// Cel numbers of a wait button's looks; Shown treats kButtonHidden as not drawn.
constexpr int8_t kNormal = 0;
constexpr int8_t kHover = 1;
constexpr int8_t kPressed = 2;

// Null with no table or an index outside it, so every loop below may index freely.
CButton* WaitButton(int i) { return g_ppButton && i >= 0 && i < g_nButtonCount ? g_ppButton[i] : nullptr; }
bool Shown(const CButton* b) { return b && b->m_nCel != kButtonHidden; }

bool UnderCursor(const CButton& b, int x, int y) {
  return InsideInclusive(x, y, b.m_nX, b.m_nY, b.m_nWidth, CelHeight(b));
}

// The cel is stored first. The button is then drawn in `state` with the front and scene selectors,
// its caption is added to the front bits, and only its rectangle is presented.
void Redraw(CButton* b, int8_t state) {
  b->m_nCel = state;
  DrawButton(b, b->m_nX, b->m_nY, state, b->m_nLastCel, kScreenFront, kScreenScene);
  if (g_pVsFront) DrawButtonCaption(b, g_pVsFront->m_pBits);
  PresentArea(b->m_nX, b->m_nY, b->m_nWidth, CelHeight(*b));
}

}  // namespace

int32_t g_nCancelButton = -1;

// With pressOnly 1, the first shown button under the cursor only takes the pressed look, and 1
// returns at once. Otherwise every button under the cursor stores its index and ends the wait, so
// overlapping buttons leave the last index in the result. A pressed button no longer under the
// cursor goes back to normal.
int MsgClickWaitButton(int pressOnly) {
  int x = 0, y = 0;
  GetGameCursorPos(&x, &y);
  int hit = 0;
  for (int i = 0; i < g_nButtonCount; ++i) {
    CButton* b = WaitButton(i);
    if (!Shown(b)) continue;
    if (UnderCursor(*b, x, y)) {
      Redraw(b, kPressed);
      if (pressOnly == 1) return 1;
      SetResultInt(i);
      g_nPending = 0;
      hit = 1;
    } else if (b->m_nCel == kPressed) {
      Redraw(b, kNormal);
    }
  }
  return hit;
}

int MsgCancelWaitButton() {
  if (g_nCancelButton == -1) return 0;
  SetResultInt(g_nCancelButton);
  g_nPending = 0;
  return 1;
}

// Moves the cursor to the centre of the shown button before or after the pointed one, wrapping
// around; step 0 counts as forward, and no pointed button means the first. Example: shown buttons
// 0, 2 and 5 with the cursor on 2: step -1 goes to 0 and +1 to 5; on 5, +1 wraps to 0 and -1 goes
// to 2.
void MsgMoveWaitButton(int step) {
  int x = 0, y = 0;
  GetGameCursorPos(&x, &y);
  int first = -1, last = -1, pointed = -1, before = -1, after = -1;
  for (int i = 0; i < g_nButtonCount; ++i) {
    const CButton* b = WaitButton(i);
    // Buttons with zero width or height are never targets.
    if (!Shown(b) || b->m_nWidth <= 0 || CelHeight(*b) <= 0) continue;
    if (first < 0) first = i;
    last = i;
    if (pointed < 0 && UnderCursor(*b, x, y)) {
      pointed = i;
    } else if (pointed < 0) {
      before = i;
    } else if (after < 0) {
      after = i;
    }
  }
  if (first < 0) return;
  int target = first;
  if (pointed >= 0) {
    target = step < 0 ? (before >= 0 ? before : last) : (after >= 0 ? after : first);
  }
  const CButton& b = *WaitButton(target);
  SetCursorGamePosXY(b.m_nX + b.m_nWidth / 2, b.m_nY + CelHeight(b) / 2);
}

// A pressed button under the cursor ends the pass, so the buttons after it keep their look until a
// later pass.
void MsgHoverWaitButtons() {
  int x = 0, y = 0;
  GetGameCursorPos(&x, &y);
  for (int i = 0; i < g_nButtonCount; ++i) {
    CButton* b = WaitButton(i);
    if (!Shown(b)) continue;
    if (!UnderCursor(*b, x, y)) {
      if (b->m_nCel == kHover) Redraw(b, kNormal);
      continue;
    }
    if (b->m_nCel == kPressed) return;
    if (b->m_nCel != kHover) Redraw(b, kHover);
  }
}
