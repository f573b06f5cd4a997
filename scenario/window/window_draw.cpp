// A message window drawn over the scene: the areas it covers restored, its
// frame image, its buttons with their hover looks and tooltips, the name
// plate; and the window put on the window.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "graphics/scene/scene_state.h"
#include "graphics/scene/sprite_draw.h"
#include "platform/platform.h"
#include "scenario/core_state.h"
#include "scenario/message/game_cursor.h"
#include "scenario/window/message_draw.h"
#include "scenario/message/message_input_parts.h"
#include "scenario/window/message_window.h"
#include "scenario/window/name_plate.h"
#include "scenario/scene/screen_selector.h"
#include "scenario/saved/settings.h"
#include "scenario/scene/sprite_part.h"

namespace {

// The states are also the cel drawn from a button's picture. kButtonCels splits the picture's
// height into one cel's height.
constexpr int kButtonNormal = 0;
constexpr int kButtonHover = 1;
constexpr int kButtonPressed = 2;
constexpr int kButtonCels = 3;

bool IsAutoModeButton(const CButton& button) { return std::strcmp(button.m_szCommand, "automode") == 0; }

CButton* NextButton(const CButton* button) { return static_cast<CButton*>(button->m_pNext); }

// The area of a sprite that sits at an offset from the window's corner, one cel high. Its right
// and bottom lie one past the last pixel.
RECT SpriteRect(const CMsgWindow* window, const CSprite& sprite) {
  const int x = window->m_nX + sprite.m_nX, y = window->m_nY + sprite.m_nY;
  return RECT{x, y, x + sprite.m_nWidth, y + CelHeight(sprite)};
}

// Draws every button that is not hidden onto the destination screen in its current look, then the
// pointed button's tooltip on top. Tooltip areas are restored first.
void DrawWindowButtons(const CMsgWindow* window, int destination) {
  VirtualScreen* dst = ScreenOf(destination);
  CButton* pointed = PointedButton(window);
  // Tooltips of earlier looks go first, so that no button is cut by them.
  for (CButton* b = window->m_pButtons; b; b = NextButton(b))
    if (b->m_pTooltip) RestoreTooltipArea(destination, SpriteRect(window, *b->m_pTooltip));
  for (CButton* b = window->m_pButtons; b; b = NextButton(b)) {
    if (b->m_nCel == kButtonHidden) continue;
    int state = kButtonNormal;
    // The pointed button shows cel 2 when its m_bPressed is 2 and the hover cel 1 otherwise. The
    // other buttons show cel 0.
    if (b == pointed) state = b->m_bPressed == kButtonPressed ? kButtonPressed : kButtonHover;
    // The automode button shows as pressed while auto mode is on, whether it is pointed or not.
    if (IsAutoModeButton(*b) && g_bAutoMode == 1) state = kButtonPressed;
    DrawSprite(b, window->m_nX + b->m_nX, window->m_nY + b->m_nY, dst, state, b->m_nLastCel, 255, 0, 0);
  }
  // PointedButton does not skip hidden buttons, so the tooltip checks this here.
  if (pointed && pointed->m_nCel != kButtonHidden && pointed->m_pTooltip) {
    CSprite* tip = pointed->m_pTooltip;
    DrawSprite(tip, window->m_nX + tip->m_nX, window->m_nY + tip->m_nY, dst, 0, tip->m_nLastCel, 255, 0, 0);
  }
  // Only a front-screen draw is recorded, so the hover pass can skip drawing the same looks again.
  if (destination == kScreenFront) NoteWindowButtonsDrawn(window, pointed);
}

}  // namespace

// Returns the first listed button whose one-cel rectangle holds the game cursor, counting its
// edges and including hidden buttons. Returns null without a window, when the platform reports no
// active window, or when the cursor is off the virtual screen.
CButton* PointedButton(const CMsgWindow* window) {
  if (!window || plat::Get().GetActiveWindow() == nullptr) return nullptr;
  int x = 0, y = 0;
  GetGameCursorPos(&x, &y);
  if (x < 0 || y < 0 || x >= kVsWidth || y >= kVsHeight) return nullptr;
  for (CButton* b = window->m_pButtons; b; b = NextButton(b)) {
    const int left = window->m_nX + b->m_nX, top = window->m_nY + b->m_nY;
    // For example, a 90-pixel-tall picture gives a 30-pixel-high hit area.
    if (InsideInclusive(x, y, left, top, b->m_nWidth, b->m_nHeight / kButtonCels)) return b;
  }
  return nullptr;
}

// Builds the window on the destination screen from the source screen, then draws the frame
// picture, the buttons and the name plate. Without a window or a destination screen nothing is
// drawn.
void DrawMessageWindow(CMsgWindow* window, int source, int destination) {
  VirtualScreen* src = ScreenOf(source);
  VirtualScreen* dst = ScreenOf(destination);
  if (!window || !dst) return;
  int nameW = 0, nameH = 0;
  NameAreaSize(&nameW, &nameH);
  const int x = window->m_nX, y = window->m_nY;
  // The plate's and the text's areas are restored with the window's when they lie inside it.
  auto restore = [&](int64_t left, int64_t top, int w, int h) {
    const bool inside = left >= x && top >= y && left + w <= int64_t{x} + window->m_nW &&
                        top + h <= int64_t{y} + window->m_nH;
    if (!inside) CopyScreenArea(src, dst, static_cast<int>(left), static_cast<int>(top), w, h);
  };
  restore(int64_t{x} + kNamePlateDx, int64_t{y} + kNamePlateDy, nameW, nameH);
  restore(int64_t{x} + window->m_nInnerX, int64_t{y} + window->m_nInnerY, window->m_nInnerW, window->m_nInnerH);
  CopyScreenArea(src, dst, x, y, window->m_nW, window->m_nH);
  CSprite& frame = window->m_Frame;
  // The frame is drawn only when one was loaded, which is shown by a non-empty name.
  if (frame.m_szName[0]) DrawSprite(&frame, x + frame.m_nX, y + frame.m_nY, dst, 0, frame.m_nLastCel, 255, 0, 0);
  DrawWindowButtons(window, destination);
  // The plate rests on the scene without the overlays, or on the waved scene.
  DrawNamePlate(destination, SceneState()->m_nRasterPhase != 0 ? kScreenScene : kScreenClean);
}

// Draws the window on the front screen after redrawing the whole scene if the core has a redraw
// pending, and clears that flag. With blit 1 it presents the whole screen after such a redraw,
// otherwise just the window; with any other blit value nothing is presented.
void ShowMessageWindow(CMsgWindow* window, int source, int blit) {
  if (!window) return;
  int whole = 0;
  CCoreState* core = CoreState();
  if (core && core->m_bRedrawPending) {
    RedrawScene(0);
    core->m_bRedrawPending = 0;
    whole = 1;
  }
  DrawMessageWindow(window, source, kScreenFront);
  if (blit == 1) PresentMessageWindow(window, whole);
}

void PresentMessageWindow(CMsgWindow* window, int whole) {
  // A non-zero whole presents the entire virtual screen, even without a window.
  if (whole) return PresentArea(0, 0, kVsWidth, kVsHeight);
  if (window) PresentArea(window->m_nX, window->m_nY, window->m_nW, window->m_nH);
}

void RestoreMessageWindow(CMsgWindow* window) {
  // Erases the window on the front screen by copying from the clean screen; nothing is presented.
  if (window) CopyScreenArea(g_pVsClean, g_pVsFront, window->m_nX, window->m_nY, window->m_nW, window->m_nH);
}

// Puts the scene screen's pixels under the tooltip, then redraws the frame over them, so removing
// a tooltip that covered part of the frame leaves the frame intact.
void RestoreTooltipArea(int destination, const RECT& rect) {
  VirtualScreen* dst = ScreenOf(destination);
  if (!dst) return;
  // A tooltip may lie off the frame picture, over the scene.
  CopyScreenArea(g_pVsScene, dst, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  MsgRedrawWindowRect(destination, rect);
}

// Redraws the part of the current window's frame that lies in rect: first scene pixels, then the
// frame's pixels clipped to one cel. Nothing is drawn without a window, destination pixels or a
// loaded frame, or when the clipped area is empty.
void MsgRedrawWindowRect(int destination, const RECT& rect) {
  const CMsgWindow* window = CurrentMsgWindow();
  VirtualScreen* dst = ScreenOf(destination);
  if (!window || !dst || !dst->m_pBits || !window->m_Frame.m_szName[0]) return;
  const CSprite& frame = window->m_Frame;
  const int64_t left = int64_t{window->m_nX} + frame.m_nX, top = int64_t{window->m_nY} + frame.m_nY;
  int64_t x = rect.left - left, y = rect.top - top;
  int64_t w = int64_t{rect.right} - rect.left, h = int64_t{rect.bottom} - rect.top;
  // For example, with the frame at screen x 100 and rect.left 90 at width 30, x is −10, so w
  // becomes 20 and x 0.
  if (x < 0) {
    w += x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    y = 0;
  }
  // A rect wholly past the frame leaves w or h at zero or below, so nothing is drawn.
  w = std::min<int64_t>(w, frame.m_nWidth - x);
  h = std::min<int64_t>(h, CelHeight(frame) - y);
  if (w <= 0 || h <= 0) return;
  // Back to screen coordinates: the frame's corner plus the clipped offset.
  const int dx = static_cast<int>(left + x), dy = static_cast<int>(top + y);
  CopyScreenArea(g_pVsScene, dst, dx, dy, static_cast<int>(w), static_cast<int>(h));
  DrawSpritePart(&frame, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h), dx, dy,
                 dst->m_pBits);
}
