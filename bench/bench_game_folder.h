// A temporary game folder (QEL_GAME_DIR) for the length of one benchmark.
#pragma once
#include <string>
#include <string_view>

class BenchGameFolder {
 public:
  BenchGameFolder();
  ~BenchGameFolder();
  BenchGameFolder(const BenchGameFolder&) = delete;
  BenchGameFolder& operator=(const BenchGameFolder&) = delete;

  // False when no folder could be made.
  bool Ok() const { return !m_Dir.empty(); }
  // The folder, ending with '/'.
  const std::string& Dir() const { return m_Dir; }
  // `bytes` as `name` ('/' separated) inside the folder, folders made on the way.
  void Write(std::string_view name, std::string_view bytes) const;

 private:
  std::string m_Dir;
};
