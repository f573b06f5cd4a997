// The sound manager's message boxes: owned by the main window, OK only.
#pragma once
#include <string>
#include <string_view>

#include "frame/sjis_text.h"
#include "platform/platform.h"

inline void SoundBox(HWND owner, const std::string& textSjis, std::u8string_view caption) {
  plat::Get().MessageBox(owner, textSjis, SjisText(caption), MB_OK);
}
