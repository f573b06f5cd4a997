/*
 * Opens folder descriptors for the platform's writers. OpenParentForWriting resolves a path,
 * splits off its last name and hands the folder to OpenFolderForWriting. For a folder beneath the
 * resolved game folder, that function opens the game folder and descends one component at a time
 * with openat and O_NOFOLLOW; other folders are opened directly. WriteAll then loops over short
 * writes.
 */
#include "platform/files/write_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file.h"
#include "platform/system/system.h"

namespace plat {

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

int OpenFolderForWriting(const std::string& dir) {
  const std::string real = ResolvePath(dir.empty() ? std::string(".") : dir);
  if (real.empty()) return -1;
  std::string root = ResolvePath(ProgramFolder());
  if (!root.empty() && root.back() != '/') root += '/';
  // Both paths end in '/', so "/game2/" is not taken as lying beneath "/game/".
  std::string inside = real + (real.back() == '/' ? "" : "/");
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  if (root.empty() || inside.compare(0, root.size(), root) != 0) return open(real.c_str(), flags);
  // Beneath the game folder, walked part by part: no link and no ".." leads out.
  int fd = open(root.c_str(), flags);
  size_t at = root.size();
  while (fd >= 0 && at < inside.size()) {
    const size_t end = inside.find('/', at);
    const std::string part = inside.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".") continue;
    // A ".." part ends the walk with -1; each step closes the folder it came from, so only the
    // last descriptor stays open.
    const int next = part == ".." ? -1 : openat(fd, part.c_str(), flags | O_NOFOLLOW);
    close(fd);
    fd = next;
  }
  return fd;
}

int OpenParentForWriting(const std::string& path, std::string* name) {
  std::string real = ResolvePath(path);
  while (real.size() > 1 && real.back() == '/') real.pop_back();  // a folder's own name
  if (real.empty() || real.back() == '/') return -1;
  const size_t slash = real.rfind('/');
  *name = slash == std::string::npos ? real : real.substr(slash + 1);
  if (!IsPlainName(*name)) return -1;
  return OpenFolderForWriting(slash == std::string::npos ? std::string(".") : real.substr(0, slash + 1));
}


int64_t WriteAll(int fd, const void* buf, size_t len) {
  if (fd < 0) return -1;
  size_t done = 0;
  while (done < len) {
    const ssize_t n = write(fd, static_cast<const char*>(buf) + done, len - done);
    // A write interrupted by a signal is retried; a write of zero bytes counts as failure, so the
    // loop cannot spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

}  // namespace plat
