/*
 * Checks which skip state ToggleSkip leaves, given the pending wait and the message windows'
 * m_nShown values. The fixture points g_ppMsgWnd at two local windows. TearDown puts the skip
 * state, the wait and the window table back, since they are globals shared with other tests.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "scenario/window/message_window.h"
#include "scenario/message/pending.h"
#include "scenario/message/skip_toggle.h"

namespace {

class SkipToggleTest : public ::testing::Test {
 protected:
  void TearDown() override {
    g_nSkipState = 1;
    g_nPending = 0;
    g_ppMsgWnd = nullptr;
    g_nMsgWndCount = 0;
    g_nCurMsgWnd = -1;
  }
  CMsgWindow m_aWindow[2]{};
  CMsgWindow* m_apWindow[2] = {&m_aWindow[0], &m_aWindow[1]};
};

// From 8 both cases give 1. From 1 or 2 the result is 8, except at a selection, at the backlog, or
// at a prompt or page prompt while a window has m_nShown 0.
TEST_F(SkipToggleTest, SwitchesByTheWaitAndTheWindows) {
  struct Case {
    int skip;
    uint32_t pending;
    uint8_t secondShown;  // the first window is shown
    int after;
  } cases[] = {
      {8, PND_SLCT, 1, 1},      // on goes off whatever waits
      {8, PND_PROMPT, 0, 1},
      {1, 0, 1, 8},
      {2, PND_MSG, 0, 8},       // hidden windows matter only at a prompt
      {1, PND_PROMPT, 1, 8},
      {1, PND_PROMPT, 2, 8},    // not shown yet is not hidden by the player
      {1, PND_PROMPT, 0, 1},
      {1, PND_FPROMPT, 0, 1},
      {1, PND_SLCT, 1, 1},
      {1, PND_BACKLOG, 1, 1},
  };
  g_ppMsgWnd = m_apWindow;
  g_nMsgWndCount = 2;
  g_nCurMsgWnd = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.skip << " " << c.pending << " " << int(c.secondShown));
    g_nSkipState = c.skip;
    g_nPending = c.pending;
    m_aWindow[0].m_nShown = 1;
    m_aWindow[1].m_nShown = c.secondShown;
    ToggleSkip();
    EXPECT_EQ(g_nSkipState, c.after);
  }
}

TEST_F(SkipToggleTest, WorksWithoutWindows) {
  g_nPending = PND_PROMPT;
  ToggleSkip();
  EXPECT_EQ(g_nSkipState, 8);
  ToggleSkip();
  EXPECT_EQ(g_nSkipState, 1);
}

}  // namespace
