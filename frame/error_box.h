// The program's error boxes, with caption "QEL".
#pragma once
#include <string>

// Brings the main window to the front and shows a Shift-JIS text with caption
// "QEL". Off the main thread the box is handed to the main thread, which shows
// it at its next pump; the caller does not wait.
void ShowError(const char* text);
// Shows the last system error number (errno), when there is one, through ShowError.
void ShowLastError();
// "パスが長すぎます" naming the whole path (as the file system spells it): said
// in place of using a path cut short, which would name another file.
void ShowPathTooLong(const std::string& path);
