#include "platform/system/system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace plat {

CpuFeatures QueryCpu() {
  CpuFeatures f;
#if defined(__x86_64__) || defined(__i386__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0) {
    f.hasCpuid = true;
    f.mmx = (edx & (1u << 23)) != 0;
    f.cmov = (edx & (1u << 15)) != 0;
    f.sse2 = (edx & (1u << 26)) != 0;
  }
#endif
  return f;
}

std::string ProgramPath() {
  std::string buf(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
  if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return std::string();
  buf.resize(static_cast<size_t>(n));
  return buf;
}

std::string ProgramFolder() {
  namespace fs = std::filesystem;
  std::string folder;
  const char* dir = std::getenv("QEL_GAME_DIR");
  if (dir != nullptr && *dir != '\0') {
    std::error_code ec;
    folder = fs::absolute(fs::path(dir), ec).lexically_normal().string();
    if (ec) folder = dir;
  } else {
    const std::string exe = ProgramPath();
    std::error_code ec;
    folder = exe.empty() ? fs::current_path(ec).string() : fs::path(exe).parent_path().string();
  }
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

namespace {

struct LockFolder {
  std::string path;
  bool make = false;
};

// Where the lock may live, best first (see the header).
std::vector<LockFolder> LockFolders() {
  std::vector<LockFolder> out;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') out.push_back({runtime, false});
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  if (cache != nullptr && cache[0] == '/') {
    out.push_back({std::string(cache) + "/qel", true});
  } else if (home != nullptr && home[0] == '/') {
    out.push_back({std::string(home) + "/.cache/qel", true});
  }
  std::error_code ec;
  std::string temp = std::filesystem::temp_directory_path(ec).string();
  if (ec || temp.empty()) temp = "/tmp";
  out.push_back({temp + "/qel-" + std::to_string(geteuid()), true});
  return out;
}

// The locks this process holds, by path.
std::mutex& HeldMutex() {
  static std::mutex s_Mutex;
  return s_Mutex;
}
std::set<std::string>& HeldPaths() {
  static std::set<std::string> s_Paths;
  return s_Paths;
}

// True for a folder of this user alone: a real folder (not a link), owned by
// the user, that no one else may enter. With `make` it is made first (0700,
// and its parent too) when missing.
bool PrivateFolder(const std::string& path, bool make) {
  if (make) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    mkdir(parent.c_str(), 0700);
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & 077) == 0;
}

}  // namespace

SingleInstance::~SingleInstance() { Release(); }

bool SingleInstance::Fail(std::string reason) {
  std::fprintf(stderr, "qel: %s\n", reason.c_str());
  m_Failure = std::move(reason);
  return false;
}

bool SingleInstance::Acquire(const std::string& name) {
  m_Failure.clear();
  if (Held()) return true;
  std::string safe;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    safe += ok ? c : '_';
  }
  if (safe.empty()) safe = "_";

  // In a folder others may enter, anyone could make the lock first and keep
  // the game from starting.
  std::string tried;
  std::string folder;
  for (const LockFolder& candidate : LockFolders()) {
    if (PrivateFolder(candidate.path, candidate.make)) {
      folder = candidate.path;
      break;
    }
    tried += (tried.empty() ? "" : ", ") + candidate.path;
  }
  if (folder.empty())
    return Fail("no folder of this user's own for the single-instance lock (tried " + tried + ")");
  const std::string path = folder + "/" + safe + ".lock";
  // A record lock belongs to this process alone: a child it forks (a box
  // shown in a process of its own) never keeps it. Within the process, any
  // open of the file would take it again and its close would drop it: the
  // file is not even opened while this process holds it.
  std::lock_guard<std::mutex> hold(HeldMutex());
  if (HeldPaths().count(path) != 0) return false;
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    const int error = errno;
    return Fail("cannot make the single-instance lock " + path + ": " + std::strerror(error));
  }
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (fcntl(fd, F_SETLK, &whole) != 0) {
    const int error = errno;
    close(fd);
    // Another instance runs: that one says nothing.
    if (error == EACCES || error == EAGAIN) return false;
    return Fail("cannot take the single-instance lock " + path + ": " + std::strerror(error));
  }
  HeldPaths().insert(path);
  m_Path = path;
  m_fd = fd;
  return true;
}

void SingleInstance::Release() {
  // The file stays: removing it would let a second process lock a new one
  // while a third still holds the old.
  if (m_fd < 0) return;
  std::lock_guard<std::mutex> hold(HeldMutex());
  close(m_fd);
  HeldPaths().erase(m_Path);
  m_fd = -1;
}

}  // namespace plat
