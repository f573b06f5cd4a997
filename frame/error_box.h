// The program's error boxes, with caption "QEL".
#pragma once

// Brings the main window to the front and shows a Shift-JIS text with caption
// "QEL". Off the main thread the box is handed to the main thread, which shows
// it at its next pump; the caller does not wait.
void ShowError(const char* text);
// Shows the last system error number (errno), when there is one, through ShowError.
void ShowLastError();
