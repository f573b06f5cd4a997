#include "platform/message_box_answer.h"

#include <cstdlib>
#include <string_view>

namespace plat {

BoxButtons ButtonsOf(uint32_t type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return BoxButtons{2, {IDOK, IDCANCEL}};
    case MB_YESNO:
      return BoxButtons{2, {IDYES, IDNO}};
    default:
      return BoxButtons{};
  }
}

namespace {

// MB_DEFBUTTON1 is 0 and so says nothing: only a later button is a stated
// choice. 0 when none is stated or the box has no such button.
int StatedDefault(uint32_t type) {
  const int index = static_cast<int>((type & MB_DEFMASK) >> 8);
  return index < ButtonsOf(type).count ? index : 0;
}

}  // namespace

int DefaultButton(uint32_t type) { return StatedDefault(type); }

int DefaultAnswer(uint32_t type) {
  const BoxButtons b = ButtonsOf(type);
  const int stated = StatedDefault(type);
  return b.answers[stated > 0 ? stated : b.count - 1];
}

int UnattendedAnswer(uint32_t type) {
  const char* given = std::getenv("QEL_AUTO_ANSWER");
  if (given == nullptr) return DefaultAnswer(type);
  const BoxButtons b = ButtonsOf(type);
  return std::string_view(given) == "cancel" ? b.answers[b.count - 1] : b.answers[0];
}

}  // namespace plat
