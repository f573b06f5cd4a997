// Facts about the machine and the program: processor features, the program's
// folder, the single-instance lock.
#pragma once
#include <string>

namespace plat {

struct CpuFeatures {
  bool hasCpuid = false;
  bool mmx = false;
  bool cmov = false;
  bool sse2 = false;
};
CpuFeatures QueryCpu();

// The folder the game runs from, ending with '/': QEL_GAME_DIR when set, else
// the folder of the executable.
std::string ProgramFolder();
// Full path of the running executable.
std::string ProgramPath();

// One instance per name and user: a lock file "<name>.lock", held with a
// record lock of this process (not shared with its children) for the life
// of the object, in the first folder that belongs to the user
// alone (owned by the user, no access for others, not a link): the runtime
// folder $XDG_RUNTIME_DIR, else "qel" in the cache folder ($XDG_CACHE_HOME or
// ~/.cache), else "qel-<uid>" in the temporary folder; the last two are made
// (0700) when missing. The name is cut down to [A-Za-z0-9_].
class SingleInstance {
 public:
  SingleInstance() = default;
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  // False when another process holds the lock, and false, with the reason in
  // Failure() and on stderr, when no lock could be made.
  bool Acquire(const std::string& name);
  void Release();
  bool Held() const { return m_fd >= 0; }
  // Why the last Acquire could make no lock (UTF-8); empty when it made one
  // or another process holds it.
  const std::string& Failure() const { return m_Failure; }

 private:
  bool Fail(std::string reason);  // false

  int m_fd = -1;
  std::string m_Path;
  std::string m_Failure;
};

}  // namespace plat
