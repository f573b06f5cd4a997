// The buttons of a message window: their hover and pressed looks with the
// tooltips, and the commands they run (the screens through the core).
#include <cstdint>
#include <cstring>

#include "frame/state_digest.h"
#include "frame/window.h"
#include "graphics/picture/screen_scissor.h"
#include "graphics/scene/redraw_region.h"
#include "graphics/scene/sprite_draw.h"
#include "platform/platform.h"
#include "scenario/core_calls.h"
#include "scenario/message/game_cursor.h"
#include "scenario/window/message_draw.h"
#include "scenario/message/message_input_parts.h"
#include "scenario/window/message_window.h"
#include "scenario/message/pending.h"
#include "scenario/message/save_menu.h"
#include "scenario/scene/screen_selector.h"
#include "scenario/saved/settings.h"
#include "scenario/message/skip_toggle.h"

namespace {

constexpr int kNormal = 0;
constexpr int kHover = 1;
constexpr int kPressed = 2;
constexpr WPARAM kWheelUpOne = 0x10000;

CButton* NextButton(const CButton* b) { return static_cast<CButton*>(b->m_pNext); }
bool IsAutoMode(const CButton& b) { return std::strcmp(b.m_szCommand, "automode") == 0; }

bool UnderCursor(const CMsgWindow* window, const CButton& b, int x, int y) {
  return InsideInclusive(x, y, window->m_nX + b.m_nX, window->m_nY + b.m_nY, b.m_nWidth, CelHeight(b));
}

// Of the buttons not hidden under the cursor, the first (the one a click
// hits) or the last (the one drawn on top, which the hover look goes to).
CButton* ButtonUnderCursor(const CMsgWindow* window, bool last) {
  int x = 0, y = 0;
  GetGameCursorPos(&x, &y);
  CButton* found = nullptr;
  for (CButton* b = window->m_pButtons; b; b = NextButton(b)) {
    if (b->m_nCel == kButtonHidden || !UnderCursor(window, *b, x, y)) continue;
    found = b;
    if (!last) break;
  }
  return found;
}

void DrawWindowButton(const CMsgWindow* window, CButton* b, int state) {
  const int x = window->m_nX + b->m_nX, y = window->m_nY + b->m_nY;
  DrawButton(b, x, y, state, b->m_nLastCel, kScreenFront, kScreenScene);
  PresentArea(x, y, b->m_nWidth, CelHeight(*b));
}

RECT TooltipRect(const CMsgWindow* window, const CSprite& tip) {
  const int x = window->m_nX + tip.m_nX, y = window->m_nY + tip.m_nY;
  return RECT{x, y, x + tip.m_nWidth, y + CelHeight(tip)};
}

void HideTooltip(const CMsgWindow* window, const CButton& b) {
  if (!b.m_pTooltip) return;
  const RECT r = TooltipRect(window, *b.m_pTooltip);
  RestoreTooltipArea(kScreenFront, r);
  PresentArea(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void ShowTooltip(const CMsgWindow* window, const CButton& b) {
  CSprite* tip = b.m_pTooltip;
  if (!tip) return;
  const RECT r = TooltipRect(window, *tip);
  DrawSprite(tip, r.left, r.top, g_pVsFront, 0, tip->m_nLastCel, 255, 0, 0);
  PresentArea(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void PostWheel(WPARAM wParam) {
  if (g_hMainWnd) plat::Get().PostMessage(g_hMainWnd, WM_MOUSEWHEEL, wParam, 0);
}

// False when the screen it opened reported a result (the pressed look is
// then left to the screen that follows).
bool RunCommand(const char* command) {
  if (!std::strcmp(command, "savemenu")) {
    MsgOpenSaveMenu();
  } else if (!std::strcmp(command, "loadmenu")) {
    return MsgOpenLoadMenu() == 0;
  } else if (!std::strcmp(command, "calllog")) {
    PostWheel(kWheelUpOne);
  } else if (!std::strcmp(command, "startskip")) {
    if (g_nSkipState != 0) ToggleSkip();
  } else if (!std::strcmp(command, "quicksave")) {
    CoreQuickSave();
  } else if (!std::strcmp(command, "quickload")) {
    return CoreQuickLoad() == 0;
  } else if (!std::strcmp(command, "automode")) {
    g_bAutoMode = g_bAutoMode == 1 ? 0 : 1;
  } else if (!std::strcmp(command, "config")) {
    return CoreRunConfigMode() == 0;
  }
  return true;
}

}  // namespace

int MsgClickWindowButton(int act, int pressOnly) {
  CMsgWindow* window = CurrentMsgWindow();
  if (!window) return 0;
  CButton* b = ButtonUnderCursor(window, false);
  if (!b) return 0;
  if (act == 0) return 1;
  DrawWindowButton(window, b, kPressed);
  b->m_bPressed = kPressed;
  if (pressOnly == 1) return 1;
  // The command may open a screen that replaces the windows: keep the name.
  char command[kButtonCommandSize];
  std::memcpy(command, b->m_szCommand, sizeof command);
  command[sizeof command - 1] = '\0';
  if (RunCommand(command)) {
    // The button list may have been rebuilt meanwhile.
    if (CMsgWindow* now = CurrentMsgWindow(); now == window)
      for (CButton* p = window->m_pButtons; p; p = NextButton(p)) p->m_bPressed = 0;
  }
  return 1;
}

namespace {

// What the buttons were last drawn from, by a hover pass or by the window's
// drawing in a tick's redraw: while none of it changed and the screens are
// as that left them, drawing again would give every pixel as it is.
struct HoverDrawn {
  bool valid = false;
  bool inTick = false;      // by the window's drawing; tick is the redraw's number
  uint64_t tick = 0;
  uint64_t screenWrites = 0;  // after a hover pass
  uint64_t state = 0;
};
HoverDrawn g_LastHover;

uint64_t HoverDigest(const CMsgWindow* window, const CButton* pointed) {
  StateDigest d;
  d.Value(window);
  d.Value(pointed);
  d.Value(g_bAutoMode);
  for (const CSpriteHead* b = window->m_pButtons; b; b = b->m_pNext) {
    d.Value(b);
    d.Bytes(b, sizeof(CButton));
  }
  return d.h;
}

// The buttons and their tooltips as the last tick's redraw left them.
bool TickLeftTheButtons(const CMsgWindow* window) {
  for (const CButton* b = window->m_pButtons; b; b = NextButton(b)) {
    if (b->m_pTooltip) {
      const RECT r = TooltipRect(window, *b->m_pTooltip);
      if (!TickLeftTheScreensAt(r.left, r.top, r.right - r.left, r.bottom - r.top)) return false;
    }
    if (b->m_nCel != kButtonHidden &&
        !TickLeftTheScreensAt(window->m_nX + b->m_nX, window->m_nY + b->m_nY, b->m_nWidth, CelHeight(*b)))
      return false;
  }
  return true;
}

void DrawHover(CMsgWindow* window, CButton* pointed) {
  for (CButton* b = window->m_pButtons; b; b = NextButton(b)) {
    if (b->m_nCel == kButtonHidden) continue;
    HideTooltip(window, *b);
    if (b == pointed) continue;
    DrawWindowButton(window, b, IsAutoMode(*b) && g_bAutoMode == 1 ? kPressed : kNormal);
  }
  if (!pointed) return;
  int state = pointed->m_bPressed == kPressed ? kPressed : kHover;
  if (IsAutoMode(*pointed) && g_bAutoMode == 1) state = kPressed;
  DrawWindowButton(window, pointed, state);
  ShowTooltip(window, *pointed);
}

}  // namespace

// Every pass shows the buttons in their looks; a pass that would draw them
// just as the last one did, over screens nothing wrote since, draws nothing.
void MsgHoverWindowButtons(CMsgWindow* window) {
  CButton* pointed = ButtonUnderCursor(window, true);
  if (g_LastHover.valid && TickRedrawKnowsTheScreens() && HoverDigest(window, pointed) == g_LastHover.state) {
    if (!g_LastHover.inTick && ScreenWrites() == g_LastHover.screenWrites) return;
    if (g_LastHover.inTick && g_LastHover.tick == TickRedrawSerial() && TickLeftTheButtons(window)) return;
  }
  DrawHover(window, pointed);
  g_LastHover = HoverDrawn{true, false, 0, ScreenWrites(), HoverDigest(window, pointed)};
}

void NoteWindowButtonsDrawn(const CMsgWindow* window, const CButton* pointed) {
  g_LastHover = HoverDrawn{true, true, TickRedrawSerial(), 0, HoverDigest(window, pointed)};
}
