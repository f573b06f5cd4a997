/*
 * Maps paths in the games' form onto the real file system, and builds on that the existence
 * checks, the '*' and '?' folder listings and a File that owns one descriptor. The games' form
 * allows either separator, Shift-JIS or UTF-8 bytes, and any ASCII case. ResolvePath is the entry
 * point most functions share: SplitComponents breaks the path, and MatchComponent finds, folder by
 * folder, the name each component stands for. Creation, removal and renaming first open the parent
 * folder through OpenParentForWriting, then act on the leaf name with the *at calls. A File holds
 * -1 when closed; a move hands its descriptor over and the destructor closes it.
 */
#include "platform/files/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <string_view>

#include "platform/files/ascii_case.h"
#include "platform/files/write_folder.h"
#include "platform/text/sjis.h"

namespace plat {

namespace {

bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The length comes from the lead byte's high bits: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3
    // and 11110xxx is 4, so 0xE3 >> 4 == 0xE gives 3. A stray continuation byte or a lead of 0xF8
    // and above gives 0 and fails.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

// Splits at '/' and '\'. A '\' that is the second byte of a Shift-JIS pair
// ("ソ" is 0x83 0x5C) is part of the name: text between '/'s that is not UTF-8
// is read as Shift-JIS. UTF-8 never holds 0x5C inside a character.
std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  size_t start = 0;
  // The `<=` runs one more round after a final '/', so "a/" splits into {"a", ""}, and "" into
  // {""}. A leading '/' gives an empty first part.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    // Each segment is judged alone, so a UTF-8 folder and a Shift-JIS file name can share one
    // path.
    const bool sjis = !IsValidUtf8(segment);
    for (size_t i = 0; i < segment.size(); ++i) {
      const auto c = static_cast<unsigned char>(segment[i]);
      if (c == '\\') {
        parts.push_back(std::move(current));
        current.clear();
        continue;
      }
      current += segment[i];
      // The trail byte is copied without the '\' test, which keeps 0x83 0x5C whole; a lead byte
      // that ends the segment is copied alone.
      if (sjis && IsSjisLead(c) && i + 1 < segment.size()) current += segment[++i];
    }
    parts.push_back(std::move(current));
    current.clear();
    start = end + 1;
  }
  return parts;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

template <typename Fn>
void ForEachEntry(const std::string& dir, Fn fn) {
  // ResolvePath builds relative paths from "", so an empty folder means the current one.
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return;
  while (const dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) fn(std::string(e->d_name));
  }
  closedir(d);
}

// The name in `dir` that `component` stands for, or "" when there is none.
std::string MatchComponent(const std::string& dir, const std::string& component) {
  std::vector<std::string> candidates{component};
  // A name that is not UTF-8 is also tried converted. That form is dropped when the conversion
  // holds U+FFFD (EF BF BD), a sign that some bytes did not convert.
  if (!IsValidUtf8(component)) {
    std::string utf8 = SjisToUtf8(component);
    if (utf8.find("\xEF\xBF\xBD") == std::string::npos) candidates.push_back(std::move(utf8));
  }
  for (const std::string& c : candidates) {
    // Exact names come first, through lstat, so a link counts even when its target is missing; the
    // folder is only listed when neither form exists as written.
    if (Exists(dir + c)) return c;
  }
  // The smallest of several matching names, so the answer never depends on folder order.
  std::string best;
  ForEachEntry(dir, [&](const std::string& name) {
    for (const std::string& c : candidates) {
      if (EqualNoCase(name, c) && (best.empty() || name < best)) best = name;
    }
  });
  return best;
}

// A '*' and '?' pattern over characters (UTF-8, or single bytes where it is broken), without regard to ASCII case.
std::vector<uint32_t> Chars(std::string_view s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The bytes of one character are packed into one value, so "é" (C3 A9) becomes 0xC3A9. A
    // sequence cut short by the end of the text counts byte by byte, and the ASCII letters are
    // lowered so 'A' and 'a' both become 0x61.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) n = 1;
    uint32_t v = 0;
    for (size_t k = 0; k < n; ++k) v = (v << 8) | static_cast<unsigned char>(AsciiLower(s[i + k]));
    out.push_back(v);
    i += n;
  }
  return out;
}

bool WildMatch(const std::vector<uint32_t>& pat, const std::vector<uint32_t>& name) {
  // `star` remembers the last '*' and `mark` the name position it began at; on a mismatch the star
  // takes one more character. For "*.txt" against "a.b.txt", the first '.' fails at "b", so the
  // star grows to "a.b" and the rest matches.
  size_t p = 0, n = 0, star = std::string::npos, mark = 0;
  while (n < name.size()) {
    if (p < pat.size() && (pat[p] == '?' || pat[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pat.size() && pat[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  return p == pat.size();
}


bool StatResolved(const std::string& path, struct stat* st) {
  const std::string real = ResolvePath(path);
  // Unlike Exists, stat follows links, so a link whose target is missing does not count here.
  return !real.empty() && stat(real.c_str(), st) == 0;
}

}  // namespace

std::string ResolvePath(const std::string& path) {
  if (path.empty()) return std::string();
  const std::vector<std::string> parts = SplitComponents(path);
  const bool absolute = path[0] == '/' || path[0] == '\\';
  // A final separator is kept on the result: "a/b/" resolves to something ending in '/'.
  const bool trailing = parts.size() > 1 && parts.back().empty();
  // The index of the last named component; empty ones (doubled or trailing separators) are skipped.
  size_t last = parts.size();
  for (size_t i = parts.size(); i-- > 0;) {
    if (!parts[i].empty()) {
      last = i;
      break;
    }
  }
  std::string out = absolute ? "/" : "";
  // A path of separators only resolves to "/" or "".
  if (last == parts.size()) return out;
  for (size_t i = 0; i <= last; ++i) {
    const std::string& c = parts[i];
    if (c.empty()) continue;
    // "." and ".." are passed through and not looked up.
    std::string found = (c == "." || c == "..") ? c : MatchComponent(out, c);
    if (found.empty()) {
      // Only the last component may be missing, and it keeps its spelling for creation.
      // "Save/NEW.DAT" with a folder "save" gives "save/NEW.DAT", while a missing "Save" makes the
      // whole result "".
      if (i != last) return std::string();
      found = c;  // to be created
    }
    out += found;
    if (i != last || trailing) out += '/';
  }
  return out;
}

bool IsContainedName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  const auto first = static_cast<unsigned char>(name[0]);
  // A drive prefix such as "C:" is refused; `| 0x20` lowers an ASCII letter for the range test.
  if (name.size() >= 2 && name[1] == ':' && ((first | 0x20) >= 'a' && (first | 0x20) <= 'z')) return false;
  // Neither '*' nor '?' can be the second byte of a Shift-JIS pair.
  if (name.find_first_of("*?") != std::string::npos) return false;
  for (const std::string& c : SplitComponents(name)) {
    if (c == "..") return false;
  }
  return true;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return StatResolved(path, &st);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return StatResolved(path, &st) && S_ISDIR(st.st_mode);
}

bool MakeDir(const std::string& path) {
  std::string name;
  const int dfd = OpenParentForWriting(path, &name);
  if (dfd < 0) return false;
  struct stat st;
  // An existing folder counts as made, but a file or link of that name does not, since fstatat
  // does not follow it.
  const bool ok = mkdirat(dfd, name.c_str(), 0755) == 0 ||
                  (errno == EEXIST && fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode));
  close(dfd);
  return ok;
}

bool RemoveFile(const std::string& path) {
  std::string name;
  const int dfd = OpenParentForWriting(path, &name);
  if (dfd < 0) return false;
  const bool ok = unlinkat(dfd, name.c_str(), 0) == 0;
  close(dfd);
  return ok;
}

bool RenameReplace(const std::string& from, const std::string& to) {
  std::string fromName, toName;
  const int src = OpenParentForWriting(from, &fromName);
  // The second parent is opened only when the first was, so no descriptor is left open on failure.
  const int dst = src < 0 ? -1 : OpenParentForWriting(to, &toName);
  const bool ok = dst >= 0 && renameat(src, fromName.c_str(), dst, toName.c_str()) == 0;
  if (src >= 0) close(src);
  if (dst >= 0) close(dst);
  return ok;
}

bool LastWriteStamp(const std::string& path, int64_t* nanoseconds) {
  struct stat st;
  if (nanoseconds == nullptr || !StatResolved(path, &st)) return false;
  *nanoseconds = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

bool LastWriteTime(const std::string& path, LocalTime* out) {
  struct stat st;
  if (out == nullptr || !StatResolved(path, &st)) return false;
  struct tm t;
  // The time is in the local zone; the year and month are moved from tm's count from 1900 and from
  // 0.
  if (localtime_r(&st.st_mtime, &t) == nullptr) return false;
  *out = LocalTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
  return true;
}

std::vector<std::string> FindFiles(const std::string& dir, const std::string& pattern) {
  std::vector<std::string> names;
  std::string real = ResolvePath(dir);
  // A folder that cannot be resolved gives no names, while an empty one lists the current folder.
  if (real.empty() && !dir.empty()) return names;
  if (!real.empty() && real.back() != '/') real += '/';
  // "*.*" means every name, also those without a dot, as on Windows.
  std::string pat = pattern == "*.*" ? "*" : pattern;
  // Only the pattern is converted; names from the folder are matched as they are stored.
  if (!IsValidUtf8(pat)) pat = SjisToUtf8(pat);
  const std::vector<uint32_t> p = Chars(pat);
  ForEachEntry(real, [&](const std::string& name) {
    if (WildMatch(p, Chars(name))) names.push_back(name);
  });
  // Byte order, so the result does not depend on folder order.
  std::sort(names.begin(), names.end());
  return names;
}

// --- File

File::~File() { Close(); }

File::File(File&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    m_fd = other.m_fd;
    other.m_fd = -1;
  }
  return *this;
}

// Any earlier descriptor is closed first, so a failed Open leaves the File closed.
bool File::Open(const std::string& path, Mode mode) {
  Close();
  const std::string real = ResolvePath(path);
  if (real.empty()) return false;
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::Read: flags |= O_RDONLY; break;
    case Mode::ReadWrite: flags |= O_RDWR | O_CREAT; break;
    case Mode::CreateAlways: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
  }
  int fd = -1;
  // Reading follows links. The writing modes open relative to the parent with O_NOFOLLOW, so a
  // link as the last component fails.
  if (mode == Mode::Read) {
    do {
      fd = open(real.c_str(), flags, 0644);
    } while (fd < 0 && errno == EINTR);
  } else {
    std::string name;
    const int dfd = OpenParentForWriting(real, &name);
    if (dfd < 0) return false;
    do {
      fd = openat(dfd, name.c_str(), flags | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
    close(dfd);
  }
  if (fd < 0) return false;
  struct stat st;
  // A folder can be opened for reading but is refused here.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return false;
  }
  m_fd = fd;
  return true;
}

void File::Close() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
}

int64_t File::Size() const {
  struct stat st;
  if (m_fd < 0 || fstat(m_fd, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

// Reading goes on until `len` bytes are read or the file ends, retrying EINTR. A short count means
// end of file.
int64_t File::Read(void* buf, size_t len) {
  if (m_fd < 0) return -1;
  size_t done = 0;
  while (done < len) {
    const ssize_t n = read(m_fd, static_cast<char*>(buf) + done, len - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

int64_t File::Write(const void* buf, size_t len) { return WriteAll(m_fd, buf, len); }

bool File::Seek(int64_t offset) {
  // lseek returns the new offset, so success is the requested offset coming back.
  return m_fd >= 0 && offset >= 0 && lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) == offset;
}

int64_t File::Tell() const {
  if (m_fd < 0) return -1;
  return static_cast<int64_t>(lseek(m_fd, 0, SEEK_CUR));
}

// pread leaves the file offset unmoved. Offsets past INT64_MAX cannot be an off_t, so the read
// stops there.
int64_t File::ReadAt(uint64_t offset, void* buf, size_t len) const {
  if (m_fd < 0 || offset > static_cast<uint64_t>(INT64_MAX)) return -1;
  size_t done = 0;
  while (done < len) {
    const uint64_t at = offset + done;
    if (at > static_cast<uint64_t>(INT64_MAX)) break;
    const ssize_t n = pread(m_fd, static_cast<char*>(buf) + done, len - done, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

namespace {

// Locks belong to the open file, as on Windows: they conflict between two opens
// in one process and are not dropped when some other descriptor of the file closes.
bool SetLock(int fd, short type, uint64_t offset, uint64_t len) {
  // offset + len must fit in an int64 to be a valid range.
  if (fd < 0 || offset > static_cast<uint64_t>(INT64_MAX) ||
      len > static_cast<uint64_t>(INT64_MAX) - offset) {
    return false;
  }
  if (len == 0) return true;  // a length of 0 would mean "to the end and beyond"
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(len);
  int r;
  do {
    // F_OFD_SETLK does not wait: a lock that conflicts fails at once.
    r = fcntl(fd, F_OFD_SETLK, &fl);
  } while (r != 0 && errno == EINTR);
  return r == 0;
}

}  // namespace

bool File::LockRegion(uint64_t offset, uint64_t len) {
  if (m_fd < 0) return false;
  // A file open for reading only can hold only a shared lock.
  const int access = fcntl(m_fd, F_GETFL) & O_ACCMODE;
  return SetLock(m_fd, access == O_RDONLY ? F_RDLCK : F_WRLCK, offset, len);
}

bool File::UnlockRegion(uint64_t offset, uint64_t len) { return SetLock(m_fd, F_UNLCK, offset, len); }

bool File::Flush() { return m_fd >= 0 && fsync(m_fd) == 0; }

bool File::Truncate(uint64_t len) {
  // ftruncate also lengthens a shorter file, filling the added part with zeros.
  return m_fd >= 0 && len <= static_cast<uint64_t>(INT64_MAX) && ftruncate(m_fd, static_cast<off_t>(len)) == 0;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out) {
  File f;
  if (out == nullptr || !f.Open(path, File::Mode::Read)) return false;
  const int64_t size = f.Size();
  if (size < 0) return false;
  // The size is read before the bytes; should the file change in between, the counts differ and
  // the read fails with `out` cleared. An empty file gives true and an empty vector.
  out->assign(static_cast<size_t>(size), 0);
  const int64_t n = f.ReadAt(0, out->data(), out->size());
  if (n != size) {
    out->clear();
    return false;
  }
  return true;
}


bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  // Both paths follow links, so two links to one file are the same file; a path that does not
  // resolve fails its stat.
  if (stat(ResolvePath(a).c_str(), &sa) != 0 || stat(ResolvePath(b).c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace plat
