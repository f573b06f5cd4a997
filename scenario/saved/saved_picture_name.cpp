/*
 * Warns, under a debug caption, when a picture name is longer than the bytes a saved record keeps.
 */
#include "scenario/saved/saved_picture_name.h"

#include <cstring>

#include "graphics/scene/sprite.h"
#include "scenario/script/script_error.h"

void WarnPictureNameCut(const char* name) {
  constexpr int kKept = static_cast<int>(kSpriteNameSize - 1);
  // A null name gives no warning.
  if (name && std::strlen(name) > size_t{kKept})
    ShowScriptErrorF(kCaptionDebug,
                     u8"画像名「 %s 」が %d バイトを超えています。セーブデータには先頭の %d バイトしか残りません。", name,
                     kKept, kKept);
}
