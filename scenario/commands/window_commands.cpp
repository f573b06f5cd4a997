// `wnd` and `cls`.
#include <cstdlib>
#include <string>

#include "frame/sjis_text.h"
#include "scenario/commands/bad_index.h"
#include "scenario/script/interpreter.h"
#include "scenario/window/message_show.h"
#include "scenario/window/message_window.h"
#include "scenario/window/msg_window_table.h"
#include "scenario/script/script_error.h"
#include "scenario/saved/settings.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/commands/window_commands.h"
#include "scenario/window/window_fields.h"
#include "scenario/window/window_pictures.h"
#include "scenario/saved/saved_picture_name.h"

namespace {

// Function 3 has no name here, so wnd with function 3 creates windows, as every unlisted function
// does.
enum : int32_t {
  kWndSize = 1,
  kWndPosition = 2,
  kWndTextGrid = 4,
  kWndInner = 5,
  kWndFrame = 6,
  kWndPagePrompt = 7,
  kWndLinePrompt = 8,
  kWndButton = 9,
};

// As a window index, -1 applies the function to every window.
constexpr int32_t kAllWindows = -1;
constexpr int32_t kAtTextCursor = -1;  // the page prompt's position mode, and the argument that asks for it

// For any function not listed, CmdWnd takes the index as a window count.
bool TakesWindowIndex(int32_t function) {
  switch (function) {
    case kWndSize: case kWndPosition: case kWndTextGrid: case kWndInner:
    case kWndFrame: case kWndPagePrompt: case kWndLinePrompt: case kWndButton:
      return true;
    default:
      return false;
  }
}

// Null when there is no table or the index is out of range.
CMsgWindow* WindowAt(int32_t index) {
  if (!g_ppMsgWnd || index < 0 || index >= g_nMsgWndCount) return nullptr;
  return g_ppMsgWnd[index];
}

// A count below 1 becomes 1 after the message; a count above kMaxMsgWindows ends after the
// message, leaving the windows as they were.
void CreateWindows(int32_t count) {
  if (count < 1) {
    ShowScriptError(SjisText(u8"wnd 数指定に 0 以下は渡せません。"), kCaptionDebug);
    count = 1;
  } else if (count > kMaxMsgWindows) {
    ShowScriptError(SjisText(u8"wnd 数指定が大きすぎます。"), kCaptionDebug);
    return;
  }
  MakeMsgWindows(count);
}

// A button whose picture does not load is not made: it could not be seen.
void AppendButton(CMsgWindow* window) {
  // A zeroed record, so its next link is null and it can end the list. The arguments are 2 for the
  // picture, 3 for the command, 4 and 5 for the place, 6 for the tooltip and 7 and 8 for the
  // tooltip's values.
  auto* button = static_cast<CButton*>(std::calloc(1, sizeof(CButton)));
  if (!button) return;
  WarnPictureNameCut(ArgAsText(2).c_str());
  if (!LoadButtonPicture(button, ArgAsText(2).c_str(), ArgAsInt(4), ArgAsInt(5))) {
    std::free(button);
    return;
  }
  SjisCopy(button->m_szCommand, sizeof button->m_szCommand, ArgAsText(3).c_str());
  if (const std::string tip = ArgAsText(6); !tip.empty()) {
    WarnPictureNameCut(tip.c_str());
    button->m_pTooltip = NewTooltip(tip.c_str(), ArgAsInt(7), ArgAsInt(8));
  }
  if (!window->m_pButtons) {
    window->m_pButtons = button;
    return;
  }
  // Appending at the end keeps the buttons in script order; the list is walked from its head on
  // each call.
  CSpriteHead* last = window->m_pButtons;
  while (last->m_pNext) last = last->m_pNext;
  last->m_pNext = button;
}

void SetWindowButtons(CMsgWindow* window) {
  // An empty picture name removes every button of the window.
  if (ArgAsText(2).empty())
    FreeWindowButtons(window);
  else
    AppendButton(window);
}

void SetFrame(CMsgWindow* window, bool everyWindow) {
  const std::string name = ArgAsText(2);
  // An empty name on one window frees the frame and zeroes its record; with -1, even an empty name
  // is passed to LoadWindowFrame.
  if (name.empty() && !everyWindow) {
    FreeSpritePictures(&window->m_Frame);
    window->m_Frame = CSprite{};
    return;
  }
  LoadWindowFrame(window, name.c_str(), ArgAsInt(3), ArgAsInt(4));
}

void SetPagePrompt(CMsgWindow* window) {
  CSprite& icon = window->m_FpIcon;
  // A failed load leaves the icon's place and the prompt mode as they were.
  if (!LoadIconPicture(&icon, ArgAsText(2).c_str())) return;
  const int32_t x = ArgAsInt(3), y = ArgAsInt(4);
  icon.m_nX = static_cast<int16_t>(x);
  icon.m_nY = static_cast<int16_t>(y);
  // Either coordinate at -1 puts the prompt at the text cursor, so (-1, 40) sets that mode as
  // well.
  window->m_nFpMode = x == kAtTextCursor || y == kAtTextCursor ? kAtTextCursor : 0;
}

// Functions 1 to 8 on one window; `everyWindow` when the script named -1.
void ApplyWnd(CMsgWindow* window, int32_t function, bool everyWindow) {
  // There is no kWndButton case: buttons go through SetWindowButtons.
  switch (function) {
    case kWndSize:
      window->m_nW = ArgI16(2);
      window->m_nH = ArgI16(3);
      break;
    case kWndPosition:
      window->m_nX = ArgI16(2);
      window->m_nY = ArgI16(3);
      break;
    case kWndTextGrid:
      // Setting the origin and the cursor together makes text start again at the new origin.
      window->m_nOriginX = window->m_nCursorX = ArgI16(2);
      window->m_nOriginY = window->m_nCursorY = ArgI16(3);
      window->m_nLineGap = ArgI8(4);
      window->m_nCharGap = ArgI8(5);
      window->m_nLinesPerPage = ArgI8(6);
      window->m_nCharsPerLine = ArgI8(7);
      break;
    case kWndInner:
      SetInnerRect(window, 2);
      // Opacity is taken from the setting each time the inner rect is set.
      window->m_nOpacity = static_cast<uint8_t>(g_nWindowOpacity);
      break;
    case kWndFrame:
      SetFrame(window, everyWindow);
      break;
    case kWndPagePrompt:
      SetPagePrompt(window);
      break;
    case kWndLinePrompt:
      LoadIconPicture(&window->m_PpIcon, ArgAsText(2).c_str());
      break;
    default:
      break;
  }
}

}  // namespace

void CmdWnd() {
  const int32_t index = ArgAsInt(0), function = ArgAsInt(1);
  if (!TakesWindowIndex(function)) {
    CreateWindows(index);
    return;
  }
  // Once, however many windows take the picture.
  if (function == kWndFrame || function == kWndPagePrompt || function == kWndLinePrompt)
    WarnPictureNameCut(ArgAsText(2).c_str());
  // Window buttons are added to one window at a time.
  if (index == kAllWindows && function != kWndButton) {
    // Empty slots are skipped.
    for (int i = 0; i < g_nMsgWndCount; ++i)
      if (CMsgWindow* window = WindowAt(i)) ApplyWnd(window, function, true);
    return;
  }
  CMsgWindow* window = WindowAt(index);
  if (!window) {
    ShowBadIndex("wnd", IndexKind::kWindow);
    return;
  }
  if (function == kWndButton)
    SetWindowButtons(window);
  else
    ApplyWnd(window, function, false);
}

void CmdCls() {
  CMsgWindow* window = WindowAt(ArgAsInt(0));
  if (!window) {
    ShowBadIndex("cls", IndexKind::kWindow);
    return;
  }
  g_nCmdCode = -1;
  ResetTextPosition(window);
  RedrawMessageWindow(window);
}
