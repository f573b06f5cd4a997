// Starting another program without a shell.
#pragma once
#include <sys/types.h>

#include <string>

namespace plat {

// Starts `file` (looked up in PATH when `searchPath`) with `argv` and `envp`,
// in `folder` unless it is empty, with no signal blocked and SIGPIPE at its
// default whatever this program's threads have set. The child's pid, or -1.
pid_t SpawnProcess(const char* file, bool searchPath, char* const argv[], char* const envp[],
                   const std::string& folder);

}  // namespace plat
