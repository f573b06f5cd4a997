// A game folder of its own for a fuzz target: made once under the temporary
// folder (or under `base` when that folder exists) with the given
// subfolders, named by QEL_GAME_DIR, removed at exit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include <stdlib.h>

inline std::string& FuzzGameDir() {
  static std::string dir;
  return dir;
}

inline void MakeFuzzGameDir(std::initializer_list<const char*> folders, const char* base = nullptr) {
  std::error_code ec;
  const std::filesystem::path under =
      base && std::filesystem::is_directory(base, ec) ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
  std::string pattern = (under / "qel-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  FuzzGameDir() = pattern + "/";
  for (const char* folder : folders) std::filesystem::create_directories(FuzzGameDir() + folder);
  setenv("QEL_GAME_DIR", FuzzGameDir().c_str(), 1);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(FuzzGameDir(), ec);
  });
}

// Writes the input as a file of the game folder.
inline void PutFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
  std::ofstream out(FuzzGameDir() + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}
