#include "scenario/saved/saved_picture_name.h"

#include <cstring>

#include "graphics/scene/sprite.h"
#include "scenario/script/script_error.h"

void WarnPictureNameCut(const char* name) {
  if (name && std::strlen(name) > kSpriteNameSize - 1)
    ShowScriptErrorF(kCaptionDebug, u8"画像名「%s」が15バイトを超えています。セーブデータには先頭の15バイトしか残りません。",
                     name);
}
