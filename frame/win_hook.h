// A receiver of the main window's messages, in the window's hook list.
#pragma once
#include <cstdint>

#include "platform/wintypes.h"

class IWinHook {
 public:
  virtual ~IWinHook() = default;
  // Non-zero ends the dispatch and becomes the window procedure's result.
  virtual LRESULT OnMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) = 0;
};
