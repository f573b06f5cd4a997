/*
 * Answers questions about the machine and the running program, and keeps a second copy of the
 * program from running at once. QueryCpu reads processor feature flags where the x86 cpuid
 * instruction exists. ProgramFolder prefers the QEL_GAME_DIR environment variable, then the
 * executable's folder from ProgramPath, then the working folder. SingleInstance holds an exclusive
 * lock on a per-user file for as long as its descriptor stays open.
 */
#include "platform/system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace plat {

CpuFeatures QueryCpu() {
  CpuFeatures f;
#if defined(__x86_64__) || defined(__i386__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // A zero return means leaf 1 is not available; then, as on other processors, every flag stays
  // false.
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
  // readlink writes no terminating null and truncates silently, so a result that fills the whole
  // buffer may be cut short and is treated as failure, giving an empty path.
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
    // A relative value is made absolute against the working folder and normalised, so
    // "games/../qel" becomes "<cwd>/qel"; if that fails, the value is used as given.
    folder = fs::absolute(fs::path(dir), ec).lexically_normal().string();
    if (ec) folder = dir;
  } else {
    const std::string exe = ProgramPath();
    std::error_code ec;
    folder = exe.empty() ? fs::current_path(ec).string() : fs::path(exe).parent_path().string();
  }
  // Callers may append a file name directly: "/opt/qel" becomes "/opt/qel/".
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

SingleInstance::~SingleInstance() { Release(); }

bool SingleInstance::Acquire(const std::string& name) {
  // A second call while the lock is held succeeds without opening another file.
  if (Held()) return true;
  std::string safe;
  for (char c : name) {
    // Every other byte, UTF-8 ones included, becomes '_', so "my-game 2" locks "my_game_2.lock".
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    safe += ok ? c : '_';
  }
  if (safe.empty()) safe = "_";

  // The runtime folder is the user's own; /tmp is shared, so the user's id goes in the name.
  std::string path;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && std::filesystem::is_directory(runtime)) {
    path = std::string(runtime) + "/" + safe + ".lock";
  } else {
    path = "/tmp/" + safe + "-" + std::to_string(getuid()) + ".lock";
  }
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // LOCK_NB makes a lock held by another process fail at once instead of blocking; the lock lasts
  // while m_fd stays open.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  m_fd = fd;
  return true;
}

void SingleInstance::Release() {
  // The file stays: removing it would let a second process lock a new one
  // while a third still holds the old.
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
}

}  // namespace plat
