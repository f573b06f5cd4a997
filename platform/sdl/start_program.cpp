// Starting another copy of the game: its own folder, and no QEL_GAME_DIR that
// would point it back at this copy's game.
#include <cstring>
#include <vector>

#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/spawn_process.h"

extern char** environ;

namespace plat {

bool SdlPlatform::StartProgram(const std::string& path, const std::string& folder) {
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "QEL_GAME_DIR=", 13) != 0) env.push_back(*e);
  env.push_back(nullptr);
  std::string program = path;
  char* argv[] = {program.data(), nullptr};
  // Not waited for: this program ends right after it.
  return SpawnProcess(program.c_str(), false, argv, env.data(), folder) >= 0;
}

}  // namespace plat
