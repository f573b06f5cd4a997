// The desktop's opener: xdg-open from PATH with the target as its one
// argument, so no shell ever reads the target.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <thread>

#include "platform/sdl/sdl_platform.h"

extern char** environ;

namespace plat {

bool SdlPlatform::OpenExternal(const std::string& target) {
  // A leading '-' would be read as one of the opener's options.
  if (target.empty() || target[0] == '-') return false;
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return false;
  // The opener starts with no signal blocked and SIGPIPE at its default,
  // whatever this program's threads have set.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  char name[] = "xdg-open";
  std::string arg = target;
  char* argv[] = {name, arg.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, name, nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return false;
  // Reaped on the side: the opener may stay until the program it starts ends.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace plat
