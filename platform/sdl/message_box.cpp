#include "platform/sdl/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sjis.h"
#include "platform/wintypes.h"

namespace plat {

namespace {

const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

bool IsYesNo(uint32_t type) { return (type & MB_TYPEMASK) == MB_YESNO; }
bool HasCancel(uint32_t type) { return (type & MB_TYPEMASK) == MB_OKCANCEL; }

Uint32 IconFlag(uint32_t type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION:
      return SDL_MESSAGEBOX_WARNING;
    default:
      return SDL_MESSAGEBOX_INFORMATION;
  }
}

void Report(const std::string& caption, const std::string& text, int answer) {
  const char* name = answer == IDCANCEL ? "cancel" : answer == IDNO ? "no"
                     : answer == IDYES  ? "yes"    : "ok";
  std::fprintf(stderr, "%s: %s [%s]\n", caption.c_str(), text.c_str(), name);
}

}  // namespace

int UnattendedAnswer(uint32_t type) {
  const char* auto_answer = std::getenv("QEL_AUTO_ANSWER");
  bool refuse = auto_answer != nullptr && std::string_view(auto_answer) == "cancel";
  if (IsYesNo(type)) return refuse ? IDNO : IDYES;
  if (HasCancel(type) && refuse) return IDCANCEL;
  return IDOK;
}

int ShowMessageBox(SDL_Window* owner, bool canShow, std::string_view textSjis,
                   std::string_view captionSjis, uint32_t type) {
  std::string text = SjisToUtf8(textSjis);
  std::string caption = SjisToUtf8(captionSjis);
  if (!canShow || std::getenv("QEL_AUTO_ANSWER") != nullptr) {
    int answer = UnattendedAnswer(type);
    Report(caption, text, answer);
    return answer;
  }

  // Buttons in the order Windows shows them; Enter takes the first, Escape the last.
  SDL_MessageBoxButtonData buttons[2] = {};
  int count = 1;
  if (IsYesNo(type)) {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, U8(u8"はい")};
    buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, U8(u8"いいえ")};
    count = 2;
  } else if (HasCancel(type)) {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
    buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, U8(u8"キャンセル")};
    count = 2;
  } else {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                  IDOK, "OK"};
  }
  SDL_MessageBoxData data{};
  data.flags = IconFlag(type);
  data.window = owner;
  data.title = caption.c_str();
  data.message = text.c_str();
  data.numbuttons = count;
  data.buttons = buttons;
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    int answer = UnattendedAnswer(type);
    Report(caption, text, answer);
    return answer;
  }
  // Closed without a button: the Escape button's answer, as Windows gives.
  if (pressed < 0) pressed = buttons[count - 1].buttonid;
  return pressed;
}

}  // namespace plat
