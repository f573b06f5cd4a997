/*
 * Reports script errors in a message box on the main window, with the caption and any format
 * passing through SjisText first.
 */
#include "scenario/script/script_error.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "frame/window.h"
#include "frame/sjis_text.h"
#include "platform/platform.h"

const char8_t kCaptionDebug[] = u8"デバッグ";

void ShowScriptError(std::string_view text, const char8_t* caption) {
  plat::Get().MessageBox(g_hMainWnd, text, SjisText(caption), MB_OK);
}

void ShowScriptErrorF(const char8_t* caption, const char8_t* format, ...) {
  std::string sjis_format = SjisText(format);
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  // The first vsnprintf only measures and consumes args, hence the copy for the second pass. A
  // negative length leaves the text empty, but the box is still shown.
  int length = std::vsnprintf(nullptr, 0, sjis_format.c_str(), args);
  va_end(args);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, sjis_format.c_str(), again);
  va_end(again);
  ShowScriptError(text, caption);
}
