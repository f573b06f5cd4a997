/*
 * Builds the main window's menu on the first call; the function-local static is initialised once,
 * even when first calls run at the same time.
 */
#include "frame/menu.h"

#include "frame/sjis_text.h"

const plat::Menu& MainMenu() {
  static const plat::Menu menu = [] {
    plat::Menu m;
    m.popups.push_back({SjisText(u8"システム"),
                        {{IDM_BACK_TO_TITLE, SjisText(u8"タイトルに戻る")},
                         {IDM_QUIT, SjisText(u8"ゲームの終了")}}});
    m.popups.push_back({SjisText(u8"ヘルプ"), {{IDM_VERSION, SjisText(u8"バージョン情報 ...")}}});
    return m;
  }();
  return menu;
}
