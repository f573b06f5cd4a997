#include "platform/sdl/message_box.h"

#include <SDL.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include "platform/message_box_answer.h"
#include "platform/sdl/box_text.h"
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

void Report(const std::string& caption, const std::string& text, const char* name) {
  std::fprintf(stderr, "%s: %s [%s]\n", caption.c_str(), text.c_str(), name);
}

void Report(const std::string& caption, const std::string& text, int answer) {
  Report(caption, text, answer == IDCANCEL ? "cancel" : answer == IDNO ? "no" : answer == IDYES ? "yes" : "ok");
}

int LastAnswer(uint32_t type) {
  const BoxButtons b = ButtonsOf(type);
  return b.answers[b.count - 1];
}

std::atomic<bool> s_bEnding{false};

// What the box's forked process shares with this one: the pid of the box
// process while a box is asked for (the parent's own before the fork).
struct BoxShare {
  std::atomic<pid_t> parent{0};
  std::atomic<pid_t> child{0};
};
static_assert(std::atomic<pid_t>::is_always_lock_free);
BoxShare* s_pShare = nullptr;

// In every process forked while a box is asked for: killed with the thread
// that asked (the main thread, so with the program), and gone at once when
// that has already happened.
void OnBoxFork() {
  if (s_pShare == nullptr) return;
  const pid_t parent = s_pShare->parent.load();
  if (parent == 0) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(1);
  s_pShare->child.store(getpid());
}

BoxShare* Share() {
  static std::once_flag s_Once;
  std::call_once(s_Once, [] {
    void* page = mmap(nullptr, sizeof(BoxShare), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) return;
    s_pShare = new (page) BoxShare;
    pthread_atfork(nullptr, nullptr, OnBoxFork);
  });
  return s_pShare;
}

// SDL's box, with its process marked for the fork.
int ShowSdlBox(const SDL_MessageBoxData& data, int* pressed) {
  BoxShare* share = Share();
  if (share != nullptr) {
    share->child.store(0);
    share->parent.store(getpid());
  }
  const int rc = SDL_ShowMessageBox(&data, pressed);
  if (share != nullptr) {
    share->parent.store(0);
    share->child.store(0);
  }
  return rc;
}

// Nobody answers: the box stays until the program ends.
int Unanswered(const std::string& caption, const std::string& text, uint32_t type) {
  Report(caption, text, "waiting");
  while (!s_bEnding.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return LastAnswer(type);
}

}  // namespace

int ShowMessageBox(SDL_Window* owner, bool canShow, std::string_view textSjis,
                   std::string_view captionSjis, uint32_t type) {
  std::string text = SjisToUtf8(textSjis);
  std::string caption = SjisToUtf8(captionSjis);
  if (s_bEnding.load()) {
    Report(caption, text, LastAnswer(type));
    return LastAnswer(type);
  }
  const char* given = std::getenv("QEL_AUTO_ANSWER");
  if (given != nullptr && std::string_view(given) == "none") return Unanswered(caption, text, type);
  if (!canShow || given != nullptr) {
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
  const std::string shown = FitBoxText(text);
  data.message = shown.c_str();
  data.numbuttons = count;
  data.buttons = buttons;
  int pressed = -1;
  if (ShowSdlBox(data, &pressed) != 0 || s_bEnding.load()) {
    if (s_bEnding.load()) return LastAnswer(type);
    int answer = UnattendedAnswer(type);
    Report(caption, text, answer);
    return answer;
  }
  // Closed without a button: the Escape button's answer, as Windows gives.
  if (pressed < 0) pressed = buttons[count - 1].buttonid;
  return pressed;
}

void EndBoxes() {
  s_bEnding.store(true);
  const BoxShare* share = Share();
  const pid_t child = share != nullptr ? share->child.load() : 0;
  if (child > 0) kill(child, SIGKILL);
}

}  // namespace plat
