/*
 * Creates a fresh temporary folder, points the game-folder, config and media-root environment
 * variables at it, and writes a setup.ini naming the registry subkey; the destructor unsets them
 * and deletes the folder. If mkdtemp fails, m_Dir stays empty, so Ok is false and the destructor
 * does nothing.
 */
#include "bench/bench_game_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

BenchGameFolder::BenchGameFolder() {
  std::string pattern = (fs::temp_directory_path() / "qel-bench-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so pattern then holds the created folder's name.
  if (!mkdtemp(pattern.data())) return;
  m_Dir = pattern + "/";
  setenv("QEL_GAME_DIR", m_Dir.c_str(), 1);
  // A game as it ships, whose registry key and discs are the folder's own.
  setenv("XDG_CONFIG_HOME", (m_Dir + "config").c_str(), 1);
  setenv("QEL_MEDIA_ROOTS", "", 1);
  Write("setup.ini", "[Reg]\r\nSubKey=qel-bench\r\n");
}

BenchGameFolder::~BenchGameFolder() {
  if (m_Dir.empty()) return;
  unsetenv("QEL_GAME_DIR");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("QEL_MEDIA_ROOTS");
  std::error_code ec;
  fs::remove_all(m_Dir, ec);
}

void BenchGameFolder::Write(std::string_view name, std::string_view bytes) const {
  const fs::path path = fs::path(m_Dir) / name;
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
