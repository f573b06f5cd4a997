/*
 * Looks in the folders in order for the movie module and loads it with dlopen. It accepts the
 * module only when its entry function returns an entry of this build's version with an open
 * function. MovieModule does this once per process and keeps the result.
 */
#include "platform/movie/movie_module.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <mutex>

#include "platform/system/system.h"

namespace plat {

const char kMovieModuleName[] = QEL_MOVIE_MODULE_NAME;

std::vector<std::string> MovieModuleFolders() {
  std::vector<std::string> folders;
  const std::string exe = ProgramPath();
  // An empty program path skips the executable's folder; the build-time folder is always tried
  // last.
  if (!exe.empty()) folders.push_back(std::filesystem::path(exe).parent_path().string());
  folders.push_back(QEL_MOVIE_MODULE_DIR);
  return folders;
}

const MovieModuleEntry* LoadMovieModule(const std::vector<std::string>& folders, std::string* failure) {
  failure->clear();
  for (const std::string& folder : folders) {
    const std::string path = folder + "/" + kMovieModuleName;
    std::error_code ec;
    // A missing file is skipped silently; only files that are present but unusable add to failure,
    // each message ending in "; ".
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* why = dlerror();
      *failure += path + ": " + (why != nullptr ? why : "cannot be loaded") + "; ";
      continue;
    }
    auto entry = reinterpret_cast<MovieEntryFn>(dlsym(module, kMovieEntryName));
    const MovieModuleEntry* e = entry != nullptr ? entry() : nullptr;
    // A rejected module is closed; an accepted one is never closed here, since its entry and code
    // are used later.
    if (e != nullptr && e->version == kMovieCodecVersion && e->open != nullptr) return e;
    *failure += path + ": not a movie module of this build; ";
    dlclose(module);
  }
  if (failure->empty()) {
    *failure = std::string(kMovieModuleName) + " is in none of";
    for (const std::string& folder : folders) *failure += " " + folder;
  } else {
    // Drops the trailing "; " of the last message.
    failure->resize(failure->size() - 2);
  }
  return nullptr;
}

const MovieModuleEntry* MovieModule() {
  static std::once_flag once;
  static const MovieModuleEntry* entry = nullptr;
  // call_once makes concurrent first calls load and report only once; a failure is kept too, so
  // later calls return null without trying again.
  std::call_once(once, [] {
    std::string failure;
    entry = LoadMovieModule(MovieModuleFolders(), &failure);
    if (entry == nullptr) std::fprintf(stderr, "qel: movies cannot play: %s\n", failure.c_str());
  });
  return entry;
}

}  // namespace plat
