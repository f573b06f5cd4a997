// `wbl`: the backlog view's record and buttons, and opening the view.
#include <algorithm>

#include "frame/window.h"
#include "platform/platform.h"
#include "scenario/commands/bad_index.h"
#include "scenario/window/message_window.h"
#include "scenario/saved/settings.h"
#include "scenario/commands/window_commands.h"
#include "scenario/window/window_fields.h"
#include "scenario/window/window_pictures.h"

namespace {

enum : int32_t {
  kWblOpen = 0,
  kWblSize = 1,
  kWblPosition = 2,
  kWblTextGrid = 4,
  kWblInner = 5,
  kWblFrame = 6,
  kWblButton = 9,
};

// The wheel turned one step upward opens the view.
constexpr WPARAM kWheelUpOne = 0x10000;

// As many lines as fit between the top and bottom margins (the origin's y);
// without a line height the page keeps its count.
void SetTextGrid(CMsgWindow* w) {
  w->m_nOriginX = w->m_nCursorX = ArgI16(1);
  w->m_nOriginY = w->m_nCursorY = ArgI16(2);
  w->m_nLineGap = ArgI8(3);
  w->m_nCharGap = ArgI8(4);
  w->m_nCharsPerLine = ArgI8(6);
  const int step = w->m_nLineGap + g_nFontSize;
  if (step == 0) return;
  const int lines = (w->m_nH - 2 * w->m_nOriginY) / step;
  w->m_nLinesPerPage = static_cast<int8_t>(std::clamp(lines, 0, 127));
}

}  // namespace

void CmdWbl() {
  const int32_t function = ArgAsInt(0);
  if (function == kWblOpen) {
    if (g_hMainWnd) plat::Get().PostMessage(g_hMainWnd, WM_MOUSEWHEEL, kWheelUpOne, 0);
    return;
  }
  CMsgWindow* w = g_pBacklogWnd;
  if (!w) return;
  switch (function) {
    case kWblSize:
      w->m_nW = ArgI16(1);
      w->m_nH = ArgI16(2);
      break;
    case kWblPosition:
      w->m_nX = ArgI16(1);
      w->m_nY = ArgI16(2);
      break;
    case kWblTextGrid:
      SetTextGrid(w);
      break;
    case kWblInner:
      SetInnerRect(w, 1);
      w->m_nOpacity = static_cast<uint8_t>(ArgAsInt(6));
      break;
    case kWblFrame:
      LoadWindowFrame(w, ArgAsText(1).c_str(), ArgAsInt(2), ArgAsInt(3));
      break;
    case kWblButton: {
      const int32_t index = ArgAsInt(2);
      if (index < 0 || index >= kBacklogButtons || !g_apBacklogBtn[index]) {
        ShowBadIndex("wbl", IndexKind::kButton);
        break;
      }
      LoadButtonPicture(g_apBacklogBtn[index], ArgAsText(1).c_str(), ArgAsInt(3), ArgAsInt(4));
      break;
    }
    default:
      break;  // 3, 7, 8 and the rest set nothing
  }
}
