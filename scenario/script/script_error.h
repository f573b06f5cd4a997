// Author's errors: a message box on the main window with the OK button; the
// script goes on afterwards.
#pragma once
#include <string_view>

// Caption of the command handlers' messages: "デバッグ".
extern const char8_t kCaptionDebug[];

// Shows `text` (Shift-JIS) with the caption (UTF-8 source text).
void ShowScriptError(std::string_view text, const char8_t* caption);

// Same with a printf format written in UTF-8 whose arguments are Shift-JIS
// texts or numbers (a Shift-JIS format never holds a stray '%': no follower
// byte is 0x25).
void ShowScriptErrorF(const char8_t* caption, const char8_t* format, ...);
