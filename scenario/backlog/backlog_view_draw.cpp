// The backlog page: the scene darkened under the backlog record, its frame,
// the entries of the page in the colours of their voice and of the cursor,
// and the view's buttons.
#include "scenario/backlog/backlog_view_draw.h"

#include "graphics/scene/sprite_draw.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/backlog/backlog.h"
#include "scenario/backlog/backlog_page.h"
#include "scenario/message/game_cursor.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_show.h"
#include "scenario/window/message_window.h"
#include "scenario/scene/screen_selector.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/window/speaker_name.h"
#include "scenario/text/text_colours.h"

namespace {

constexpr COLORREF kNoVoiceColour = 0xFFFF00;
constexpr COLORREF kVoiceColour = 0x00FF00;
constexpr COLORREF kPointedVoiceColour = 0x00FFFF;
constexpr int kTextModeAccumulate = 2;

// -trunc((255 - c) * percent / 100), in floating point as the view always did.
int DarkenOffset(uint8_t c, int percent) { return -static_cast<int>((255 - c) * static_cast<double>(percent) / 100.0); }

// By characters, as a page end is found: a double-byte character may end in '\\'.
bool EndsWithoutPrompt(const char* text) {
  const char* last = nullptr;
  const char* before = nullptr;
  for (const char* p = text; *p; p += SjisCharLen(p)) {
    before = last;
    last = p;
  }
  return before && last == before + 1 && *before == '\\' && (*last == 'i' || *last == 'I');
}

// The rectangle darkened from the scene under the page: the inner rectangle,
// or the whole picture while none is set (the start-up record has none), so
// that each page is drawn on the scene and not over the page before.
RECT DarkenedRect(const CMsgWindow& view) {
  if (view.m_nInnerW <= 0 || view.m_nInnerH <= 0) return RECT{0, 0, kVsWidth - 1, kVsHeight - 1};
  const int left = view.m_nX + view.m_nInnerX, top = view.m_nY + view.m_nInnerY;
  return RECT{left, top, left + view.m_nInnerW - 1, top + view.m_nInnerH - 1};
}

void DrawEntry(CMsgWindow* view, CVarNode* node) {
  const CBacklogEntry& entry = *BacklogHeader(node);
  const char* text = VarText(node);
  char name[kSpeakerSize];
  if (const char* after = SplitSpeakerName(text, name, sizeof name)) {
    DrawSpeakerNameIn(view, name, nullptr, 0, 0);
    MoveToNextTextLine(view);
    view->m_nLine = 1;
    DrawTextRun(view, after);
  } else {
    DrawTextRun(view, text);
  }
  if (entry.nTextMode != kTextModeAccumulate) DrawTextRun(view, "\\n\\n");
  if (view->m_nColumn != 0 && !EndsWithoutPrompt(text)) DrawTextRun(view, "\\n");
}

void DrawEntries(CMsgWindow* view) {
  g_nBacklogHoverLine = -1;
  int x = 0, y = 0;
  GetGameCursorPos(&x, &y);
  int index = 0;
  for (CVarNode* node = g_pBacklogPage; node; node = node->m_pNext, ++index) {
    if (node->m_nType != VT_BACKLOG || !node->m_pValue) continue;
    const CBacklogEntry& entry = *BacklogHeader(node);
    if (entry.szVoice[0] == '\0') {
      g_crText = kNoVoiceColour;
    } else if (CursorInEntry(entry, x, y)) {
      g_crText = kPointedVoiceColour;
      g_nBacklogHoverLine = index;
    } else {
      g_crText = kVoiceColour;
    }
    DrawEntry(view, node);
    if (EndsBacklogPage(VarText(node))) break;
  }
}

}  // namespace

void DarkenBacklogRect(const RECT& rect, uint8_t* destination, const uint8_t* source) {
  const CMsgWindow* view = g_pBacklogWnd;
  if (!view) return;
  const int percent = view->m_nDarkenPercent;
  AddColorOffsetRect(&rect, destination, source, DarkenOffset(view->m_abDarken[0], percent),
                     DarkenOffset(view->m_abDarken[1], percent), DarkenOffset(view->m_abDarken[2], percent));
}

void DrawBacklogView() {
  CMsgWindow* view = g_pBacklogWnd;
  if (!view || !g_pVsFront || !g_pVsScene) return;
  DarkenBacklogRect(DarkenedRect(*view), g_pVsFront->m_pBits, g_pVsScene->m_pBits);
  CSprite& frame = view->m_Frame;
  if (frame.m_szName[0])
    DrawSprite(&frame, view->m_nX + frame.m_nX, view->m_nY + frame.m_nY, g_pVsFront, 0, frame.m_nLastCel, 255, 0, 0);
  if (view->m_nShown == 0) view->m_nShown = 1;
  ResetTextPosition(view);

  const COLORREF text = g_crText;
  DrawEntries(view);
  g_crText = text;

  for (CButton* button : g_apBacklogBtn) {
    if (!button || !button->m_szName[0] || !button->m_pPixels) continue;
    const int state = button->m_nCel == 1 ? 1 : 0;
    DrawButton(button, view->m_nX + button->m_nX, view->m_nY + button->m_nY, state, button->m_nLastCel,
               kScreenFront, kScreenScene);
  }
  PresentArea(view->m_nX, view->m_nY, view->m_nW, view->m_nH);
}
