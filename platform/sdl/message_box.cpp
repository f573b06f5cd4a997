#include "platform/sdl/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/message_box_answer.h"
#include "platform/sjis.h"
#include "platform/wintypes.h"

namespace plat {

namespace {

const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

const char* Label(int answer) {
  switch (answer) {
    case IDYES:
      return U8(u8"はい");
    case IDNO:
      return U8(u8"いいえ");
    case IDCANCEL:
      return U8(u8"キャンセル");
    default:
      return "OK";
  }
}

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

int ShowMessageBox(SDL_Window* owner, bool canShow, std::string_view textSjis,
                   std::string_view captionSjis, uint32_t type) {
  std::string text = SjisToUtf8(textSjis);
  std::string caption = SjisToUtf8(captionSjis);
  if (!canShow || std::getenv("QEL_AUTO_ANSWER") != nullptr) {
    int answer = UnattendedAnswer(type);
    Report(caption, text, answer);
    return answer;
  }

  // Buttons in the order Windows shows them; Enter takes the default one,
  // Escape the last.
  const BoxButtons kinds = ButtonsOf(type);
  const int count = kinds.count;
  SDL_MessageBoxButtonData buttons[2] = {};
  for (int i = 0; i < count; ++i) {
    buttons[i].buttonid = kinds.answers[i];
    buttons[i].text = Label(kinds.answers[i]);
  }
  buttons[DefaultButton(type)].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
  buttons[count - 1].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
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
