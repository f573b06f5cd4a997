/*
 * Sets the main window's text from the title and caption. The last text and window are remembered,
 * so ShowWindowTitle calls the platform only when something changed, while ShowPlainTitle always
 * sets the text.
 */
#include "scenario/commands/window_title.h"

#include <string>

#include "frame/sjis_text.h"
#include "frame/window.h"
#include "platform/platform.h"

char g_szTitle[kTitleSize] = "";
char g_szCaption[kCaptionSize] = "";

namespace {

// The text last given to the window s_hShownOn; nothing is known of another window.
HWND s_hShownOn = nullptr;
std::string s_strShown;

void ShowText(const std::string& text, bool onlyWhenChanged) {
  if (!g_hMainWnd) return;
  // A different window handle always gets the text, even when the string matches the last one.
  if (onlyWhenChanged && s_hShownOn == g_hMainWnd && text == s_strShown) return;
  plat::Get().SetWindowTitle(g_hMainWnd, text);
  s_hShownOn = g_hMainWnd;
  s_strShown = text;
}

}  // namespace

void ShowWindowTitle() {
  std::string text = g_szTitle;
  if (g_szCaption[0]) text += SjisText(u8" － ") + g_szCaption;
  ShowText(text, true);
}

void ShowPlainTitle() { ShowText(g_szTitle, false); }
