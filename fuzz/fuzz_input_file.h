// The fuzz input as a file for the readers that open files by name: one per
// target and process under the temporary folder, written anew each run.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

inline std::string FuzzInputPath(const std::string& stem, const std::string& extension) {
  return (std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(getpid()) + extension)).string();
}

inline bool WriteFuzzInput(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}
