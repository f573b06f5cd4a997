/*
 * Shows Shift-JIS message boxes through the platform, building the error-number and path texts
 * from UTF-8 literals converted to Shift-JIS.
 */
#include "frame/error_box.h"

#include <cerrno>
#include <string>

#include "frame/sjis_text.h"
#include "frame/window.h"
#include "platform/platform.h"
#include "platform/sjis.h"

void ShowError(const char* text) {
  plat::IPlatform& p = plat::Get();
  // The window and its focus belong to the main thread.
  if (g_hMainWnd && p.OnMainThread()) {
    p.SetForegroundWindow(g_hMainWnd);
    p.SetFocus(g_hMainWnd);
  }
  p.MessageBox(g_hMainWnd, text, "QEL", MB_ICONEXCLAMATION);
}

void ShowLastError() {
  // errno is taken first, before any call can change it; 0 shows nothing.
  int code = errno;
  if (code == 0) return;
  std::string text = SjisText(u8"LastErrorコード No.") + std::to_string(code);
  ShowError(text.c_str());
}

void ShowPathTooLong(const std::string& path) {
  ShowError((SjisText(u8"パスが長すぎます\n「 ") + plat::Utf8ToSjis(path) + SjisText(u8" 」")).c_str());
}
