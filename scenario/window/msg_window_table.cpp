/*
 * Owns the table of message windows that MakeMsgWindows makes, and frees the pictures and buttons
 * of window records. s_ppMade remembers the table made here apart from g_ppMsgWnd. Freeing
 * therefore resets the globals only while they still point at that table.
 */
#include "scenario/window/msg_window_table.h"

#include <cstdlib>
#include <cstring>

#include "scenario/window/message_window.h"

namespace {

// What MakeMsgWindows made; g_ppMsgWnd may be pointed elsewhere meanwhile.
CMsgWindow** s_ppMade = nullptr;
int s_nMade = 0;

// Zeroing after the free leaves an empty name, which marks the sprite as absent.
void ClearSprite(CSprite* sprite) {
  FreeSpritePictures(sprite);
  std::memset(sprite, 0, sizeof *sprite);
}

}  // namespace

void FreeWindowButtons(CMsgWindow* window) {
  CButton* button = window->m_pButtons;
  // The list is detached first, so the window never points at freed buttons.
  window->m_pButtons = nullptr;
  while (button) {
    // The next link is read before this button is freed.
    CButton* next = static_cast<CButton*>(button->m_pNext);
    FreeSpritePictures(button);
    if (CSprite* tip = button->m_pTooltip) {
      FreeSpritePictures(tip);
      std::free(tip);
    }
    std::free(button);
    button = next;
  }
}

void FreeWindowPictures(CMsgWindow* window) {
  ClearSprite(&window->m_Frame);
  ClearSprite(&window->m_FpIcon);
  ClearSprite(&window->m_PpIcon);
  FreeWindowButtons(window);
}

void FreeMsgWindows() {
  if (!s_ppMade) return;
  for (int i = 0; i < s_nMade; ++i) {
    // Null entries are skipped.
    if (CMsgWindow* window = s_ppMade[i]) {
      FreeWindowPictures(window);
      std::free(window);
    }
  }
  std::free(s_ppMade);
  // Globals pointed at another table are left alone.
  if (g_ppMsgWnd == s_ppMade) {
    g_ppMsgWnd = nullptr;
    g_nMsgWndCount = 0;
    g_nCurMsgWnd = -1;
  }
  s_ppMade = nullptr;
  s_nMade = 0;
}

int MakeMsgWindows(int count) {
  FreeMsgWindows();
  // Cleared even when FreeMsgWindows left them pointing elsewhere, so a refused count leaves no
  // windows.
  g_ppMsgWnd = nullptr;
  g_nMsgWndCount = 0;
  g_nCurMsgWnd = -1;
  if (count < 1 || count > kMaxMsgWindows) return 0;
  auto** table = static_cast<CMsgWindow**>(std::calloc(static_cast<size_t>(count), sizeof(CMsgWindow*)));
  if (!table) return 0;
  s_ppMade = table;
  // s_nMade counts the records made so far, so a failed allocation at the third window frees only
  // the two made.
  for (s_nMade = 0; s_nMade < count; ++s_nMade) {
    CMsgWindow* window = static_cast<CMsgWindow*>(std::calloc(1, sizeof(CMsgWindow)));
    if (!window) {
      FreeMsgWindows();
      return 0;
    }
    // 2 means not shown yet.
    window->m_nShown = 2;
    table[s_nMade] = window;
  }
  g_ppMsgWnd = table;
  g_nMsgWndCount = count;
  g_nCurMsgWnd = 0;
  return 1;
}
