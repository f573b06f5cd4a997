// Appending to the log line (the raw text shown since the last page). A full
// log line keeps whole characters and takes no more.
#pragma once
#include <cstddef>

void AppendToLogLine(const char* text, size_t length);
// The text from `from` up to `to` (nothing when `to` lies before `from`).
void LogTypedText(const char* from, const char* to);
