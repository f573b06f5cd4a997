/*
 * Builds a Japanese error line from the command name and the word for the kind of index, and shows
 * it through ShowScriptError after SjisText.
 */
#include "scenario/commands/bad_index.h"

#include <string>

#include "frame/sjis_text.h"
#include "scenario/script/script_error.h"

namespace {

// A value outside the enum gives an empty word.
const char8_t* WordOf(IndexKind kind) {
  switch (kind) {
    case IndexKind::kWindow: return u8"ウィンドウ番号";
    case IndexKind::kSprite: return u8"スプライト";
    case IndexKind::kButton: return u8"ボタン番号";
    case IndexKind::kGauge: return u8"ゲージ番号";
    case IndexKind::kSoundSlot: return u8"スロット番号";
  }
  return u8"";
}

}  // namespace

void ShowBadIndex(const char* command, IndexKind kind) {
  std::u8string text(reinterpret_cast<const char8_t*>(command));
  text += u8" コマンドの";
  text += WordOf(kind);
  text += u8"指定が間違っています。";
  ShowScriptError(SjisText(text), kCaptionDebug);
}
