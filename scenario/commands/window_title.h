// The main window's text: the game's title, set by the script's `title`,
// and the caption of the current scene (`memo`, kept in saved games), shown
// as "title － caption".
#pragma once
#include <cstddef>

constexpr size_t kTitleSize = 80;
constexpr size_t kCaptionSize = 64;

extern char g_szTitle[kTitleSize];
extern char g_szCaption[kCaptionSize];

// Shows g_szTitle, with " － " and g_szCaption after it when the caption is
// not empty. The window is only told when its text changes.
void ShowWindowTitle();
// Shows the title alone, whatever the caption.
void ShowPlainTitle();
