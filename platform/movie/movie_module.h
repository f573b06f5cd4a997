// Finds and loads the module that decodes movies (platform/movie/movie_codec.h):
// beside the executable, else in the build tree's folder named at build
// time, so that the program, the tests and the benchmarks all find it;
// never from a folder the environment or a game names.
#pragma once
#include <string>
#include <vector>

#include "platform/movie/movie_codec.h"

namespace plat {

// The module's file name, and the folders looked in for it, in order.
extern const char kMovieModuleName[];
std::vector<std::string> MovieModuleFolders();
// The entry of the module in the first of `folders` that holds a usable one
// (of this build's version), kept loaded; null, with why in `failure`, when
// none does.
const MovieModuleEntry* LoadMovieModule(const std::vector<std::string>& folders, std::string* failure);
// The process's module, loaded at the first call from MovieModuleFolders();
// null when it cannot be, which the first call reports on stderr.
const MovieModuleEntry* MovieModule();

}  // namespace plat
