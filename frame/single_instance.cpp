#include "frame/single_instance.h"

#include <new>
#include <string>

#include "frame/error_box.h"
#include "frame/sjis_text.h"

int AcquireSingleInstance(plat::SingleInstance** out) {
  auto* lock = new (std::nothrow) plat::SingleInstance;
  if (!lock) return 0;
  if (!lock->Acquire("_Q_E_L_1_9_")) {
    // Another instance ends this one without a word; a lock that cannot be
    // made is said where a player started from the desktop sees it.
    if (!lock->Failure().empty()) {
      const std::string text =
          SjisText(u8"多重起動防止ロックの作成に失敗しました。\n") + plat::Utf8ToSjis(lock->Failure());
      ShowError(text.c_str());
    }
    delete lock;
    return 0;
  }
  *out = lock;
  return 1;
}
