/*
 * Appends raw text to the zero-terminated log line, which never grows past kLogLineSize bytes.
 */
#include "scenario/text/log_line.h"

#include <cstring>

#include "scenario/window/message_window.h"
#include "scenario/script/sjis_chars.h"

void AppendToLogLine(const char* text, size_t length) {
  const size_t used = strnlen(g_pLogLine, kLogLineSize - 1);
  // Copies only whole characters that fit the space left, so a full line takes nothing.
  const size_t n = SjisFitLength(text, length, kLogLineSize - 1 - used);
  std::memcpy(g_pLogLine + used, text, n);
  g_pLogLine[used + n] = '\0';
}

void LogTypedText(const char* from, const char* to) {
  if (to > from) AppendToLogLine(from, static_cast<size_t>(to - from));
}
