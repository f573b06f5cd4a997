// The engine's texts are written in UTF-8 source and reach the platform as Shift-JIS.
#pragma once
#include <string>
#include <string_view>

#include "platform/text/sjis.h"

inline std::string SjisText(std::u8string_view utf8) {
  return plat::Utf8ToSjis(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}
