// Menu 101 of the main window.
#pragma once
#include <cstdint>

#include "platform/platform.h"

enum : uint32_t {
  IDM_VERSION = 111,        // "バージョン情報 ..."
  IDM_BACK_TO_TITLE = 112,  // "タイトルに戻る"
  IDM_QUIT = 113,           // "ゲームの終了"
};

// Built once; lives for the whole run.
const plat::Menu& MainMenu();
