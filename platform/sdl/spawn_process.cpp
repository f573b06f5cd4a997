/*
 * Starts a program through posix_spawn or posix_spawnp. Its attributes and file actions are made
 * and destroyed within the one call, so the child begins with no blocked signal, SIGPIPE at its
 * default and the given folder as its working directory.
 */
#include "platform/sdl/spawn_process.h"

#include <spawn.h>

#include <csignal>

namespace plat {

pid_t SpawnProcess(const char* file, bool searchPath, char* const argv[], char* const envp[],
                   const std::string& folder) {
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return -1;
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    posix_spawnattr_destroy(&attr);
    return -1;
  }
  pid_t pid = -1;
  // A failed addchdir skips the spawn, and the call returns -1.
  int rc = folder.empty() ? 0 : posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  if (rc == 0)
    rc = searchPath ? posix_spawnp(&pid, file, &actions, &attr, argv, envp)
                    : posix_spawn(&pid, file, &actions, &attr, argv, envp);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return rc == 0 ? pid : -1;
}

}  // namespace plat
