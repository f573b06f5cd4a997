// The choice records a choice line fills, and the cursor placed on them.
#pragma once
#include <cstdint>

constexpr int kChoiceMax = 15;
constexpr int kChoiceTextSize = 256;

struct CChoice {
  int16_t x, y, w, h;  // relative to the message window
  char szText[kChoiceTextSize];
};

extern CChoice* const g_apChoice[kChoiceMax];
extern int g_nChoiceCount;  // choices shown
extern int g_nChoiceHover;  // the highlighted one, -1 none

// The cursor 4 pixels right of the left edge and 5 above the bottom of the
// current window's first choice.
void MoveCursorToFirstChoice();
// The same, only while a choice is awaited.
void MoveCursorToChoiceIfSelecting();
