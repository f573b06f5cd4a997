// Fixture of the message input tests: the window drawing fixture with the
// program's window in front (hover needs it), choices, wait buttons and
// backlog entries made by the test, and the state of the input put back.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "frame/key_manager.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/scene/sprite.h"
#include "scenario/backlog/backlog_list.h"
#include "scenario/backlog/backlog_page.h"
#include "scenario/message/choice.h"
#include "scenario/message/message_input.h"
#include "scenario/message/wait_buttons.h"
#include "tests/scenario/window_draw_fixture.h"

class MessageInputTest : public WindowDrawTest {
 protected:
  void SetUp() override {
    WindowDrawTest::SetUp();
    ShowProgramWindow();
    m_pOldView = g_pBacklogWnd;
    std::copy(std::begin(g_apBacklogBtn), std::end(g_apBacklogBtn), m_apOldViewButtons);
    std::fill(std::begin(g_apBacklogBtn), std::end(g_apBacklogBtn), nullptr);
    m_View = CMsgWindow{};
    m_View.m_nW = kVsWidth;
    m_View.m_nH = kVsHeight;
    m_View.m_nDarkenPercent = 32;
    m_View.m_nCharsPerLine = 24;
    m_View.m_nLinesPerPage = 20;
    g_pBacklogWnd = &m_View;
    g_nChoiceHover = -1;
    g_nCancelButton = -1;
    g_bStopVoiceOnClick = 0;
    g_bSkipReadOnly = 0;
  }
  void TearDown() override {
    g_pBacklogPage = nullptr;
    VarListFree(&g_pBacklogList);
    g_nBacklogSeq = g_nBacklogLines = 0;
    g_pBacklogWnd = m_pOldView;
    std::copy(std::begin(m_apOldViewButtons), std::end(m_apOldViewButtons), g_apBacklogBtn);
    g_ppButton = nullptr;
    g_nButtonCount = 0;
    g_nChoiceHover = -1;
    g_nCancelButton = -1;
    WindowDrawTest::TearDown();
  }

  // Choices one text line apart from the window's origin, as a choice line lays them out.
  void MakeChoices(std::initializer_list<const char8_t*> texts) {
    int i = 0;
    for (const char8_t* text : texts) {
      CChoice& c = *g_apChoice[i];
      c.x = kOriginX;
      c.y = static_cast<int16_t>(kOriginY + kStep * i);
      c.w = kAdvance * 10;
      c.h = kStep;
      std::snprintf(c.szText, sizeof c.szText, "%s", S(text).c_str());
      ++i;
    }
    g_nChoiceCount = i;
    g_nChoiceHover = -1;
  }
  // The cursor in the middle of choice i.
  void CursorOnChoice(int i) {
    const CChoice& c = *g_apChoice[i];
    CursorAt(kX + c.x + c.w / 2, kY + c.y + c.h / 2);
  }

  // Wait buttons of 40 x 20 (three cels) side by side from (100, 100), shown.
  void MakeWaitButtons(int count) {
    m_WaitButtons.assign(count, CButton{});
    m_apWaitButtons.assign(count, nullptr);
    for (int i = 0; i < count; ++i) {
      CButton& b = m_WaitButtons[i];
      MakeStill(&b, "wb", 24, 100 + 50 * i, 100, 40, 20, {0x102030, 0x405060, 0x708090});
      b.m_nCel = 0;
      m_apWaitButtons[i] = &b;
    }
    g_ppButton = m_apWaitButtons.data();
    g_nButtonCount = count;
  }
  void CursorOnWaitButton(int i) { CursorAt(m_WaitButtons[i].m_nX + 20, m_WaitButtons[i].m_nY + 10); }

  // A backlog entry as AddBacklogEntry leaves it: header and text, UTF-8 in.
  CVarNode* AddEntry(const char8_t* utf8, const char* voice = "", RECT rect = {}) {
    CBacklogEntry header{};
    header.x0 = rect.left;
    header.y0 = rect.top;
    header.x1 = rect.right;
    header.y1 = rect.bottom;
    std::snprintf(header.szVoice, sizeof header.szVoice, "%s", voice);
    const std::string name = std::to_string(++g_nBacklogSeq);
    return VarListAppend(name.c_str(), &g_pBacklogList, VT_BACKLOG, S(utf8).c_str(), &header);
  }
  static std::string Text(CVarNode* node) { return plat::SjisToUtf8(VarText(node)); }

  CMsgWindow m_View{};
  // Records whose pictures the fixture frees: they outlive every test body.
  CButton m_ViewButtons[kBacklogButtons]{};
  CSprite m_Sprites[2]{};
  std::vector<CButton> m_WaitButtons;
  std::vector<CButton*> m_apWaitButtons;

 private:
  CMsgWindow* m_pOldView = nullptr;
  CButton* m_apOldViewButtons[kBacklogButtons] = {};
};
