// Choice lines: /text/text/.../text// fill the choice records and wait.
#include <cstring>

#include "scenario/message/choice.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_show.h"
#include "scenario/window/message_window.h"
#include "scenario/message/pending.h"
#include "scenario/saved/read_marks.h"
#include "scenario/saved/settings.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/message/skip_toggle.h"
#include "scenario/script/statements.h"

namespace {

void LayOutRecords(const CMsgWindow* window) {
  const int w = (window->m_nCharGap + g_nFontWidth) * window->m_nCharsPerLine;
  const int h = LineStep(window);
  for (int i = 0; i < kChoiceMax; ++i) {
    CChoice& c = *g_apChoice[i];
    c.w = static_cast<int16_t>(w);
    c.h = static_cast<int16_t>(h);
    c.x = static_cast<int16_t>(window->m_nCursorX + w * (i / kChoiceMax));
    c.y = static_cast<int16_t>(window->m_nCursorY + h * (i % kChoiceMax));
    c.szText[0] = '\0';
  }
}

// Copies one choice text up to its closing slash into record `index`; the
// record grows a row each time a row of the window is filled. Returns the
// position of the closing slash.
const char* FillRecord(const CMsgWindow* window, int index, const char* p) {
  CChoice& c = *g_apChoice[index];
  const int step = LineStep(window);
  const int rowBytes = 2 * window->m_nCharsPerLine;
  size_t len = 0;
  int row = 0;
  while (*p && *p != '/') {
    const size_t n = SjisCharLen(p);
    if (len + n < kChoiceTextSize) {
      std::memcpy(c.szText + len, p, n);
      len += n;
    }
    p += n;
    row += static_cast<int>(n);
    if (rowBytes > 0 && row >= rowBytes) {
      c.h = static_cast<int16_t>(c.h + step);
      for (int later = index + 1; later < kChoiceMax; ++later)
        g_apChoice[later]->y = static_cast<int16_t>(g_apChoice[later]->y + step);
      row = 0;
    }
  }
  c.szText[len] = '\0';
  return p;
}

}  // namespace

void RunChoiceLine(const char* line) {
  SetStepAgain(0);
  CMsgWindow* window = RequireMsgWindow(u8"名前ラベルを表示するカレントウィンドウが設定されていません。");
  if (!window) return;
  EnsureWindowShown(window);
  LayOutRecords(window);
  g_nChoiceCount = 0;
  // Choices beyond the records are not shown; the list still waits.
  const char* p = line + 1;
  while (*p && *p != '/') {
    if (g_nChoiceCount < kChoiceMax) p = FillRecord(window, g_nChoiceCount++, p);
    else while (*p && *p != '/') p += SjisCharLen(p);
    if (*p == '/') ++p;
  }
  if (g_nChoiceCount > 0) g_nPending = PND_SLCT;
  MarkRead();
  g_nChoiceHover = -1;
  DrawChoices(window, 0);
  PresentMessageWindow(window, 0);
  MoveCursorToFirstChoice();
  if (g_nSkipState == 8) ToggleSkip();  // a choice ends skip mode
}
