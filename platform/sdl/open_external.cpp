// The desktop's opener: xdg-open from PATH with the target as its one
// argument, so no shell ever reads the target.
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/spawn_process.h"

extern char** environ;

namespace plat {

bool SdlPlatform::OpenExternal(const std::string& target) {
  // A leading '-' would be read as one of the opener's options.
  if (target.empty() || target[0] == '-') return false;
  char name[] = "xdg-open";
  std::string arg = target;
  char* argv[] = {name, arg.data(), nullptr};
  const pid_t pid = SpawnProcess(name, true, argv, environ, std::string());
  if (pid < 0) return false;
  // Reaped on the side: the opener may stay until the program it starts ends.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace plat
