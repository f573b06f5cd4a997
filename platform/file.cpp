#include "platform/file.h"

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

#include "platform/ascii_case.h"
#include "platform/sjis.h"
#include "platform/system.h"

namespace plat {

namespace {

bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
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
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    const bool sjis = !IsValidUtf8(segment);
    for (size_t i = 0; i < segment.size(); ++i) {
      const auto c = static_cast<unsigned char>(segment[i]);
      if (c == '\\') {
        parts.push_back(std::move(current));
        current.clear();
        continue;
      }
      current += segment[i];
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
  if (!IsValidUtf8(component)) {
    std::string utf8 = SjisToUtf8(component);
    if (utf8.find("\xEF\xBF\xBD") == std::string::npos) candidates.push_back(std::move(utf8));
  }
  for (const std::string& c : candidates) {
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

int64_t WriteAll(int fd, const void* buf, size_t len) {
  if (fd < 0) return -1;
  size_t done = 0;
  while (done < len) {
    const ssize_t n = write(fd, static_cast<const char*>(buf) + done, len - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

bool StatResolved(const std::string& path, struct stat* st) {
  const std::string real = ResolvePath(path);
  return !real.empty() && stat(real.c_str(), st) == 0;
}

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// The folder opened for writing (a descriptor, or -1): beneath the game
// folder walked part by part, never through a link or "..".
int OpenFolderForWriting(const std::string& dir) {
  const std::string real = ResolvePath(dir.empty() ? std::string(".") : dir);
  if (real.empty()) return -1;
  std::string root = ResolvePath(ProgramFolder());
  if (!root.empty() && root.back() != '/') root += '/';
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
    const int next = part == ".." ? -1 : openat(fd, part.c_str(), flags | O_NOFOLLOW);
    close(fd);
    fd = next;
  }
  return fd;
}

// The folder of `path` opened for writing, and the file's name in it; -1
// when the folder cannot be reached.
int OpenParentForWriting(const std::string& path, std::string* name) {
  std::string real = ResolvePath(path);
  while (real.size() > 1 && real.back() == '/') real.pop_back();  // a folder's own name
  if (real.empty() || real.back() == '/') return -1;
  const size_t slash = real.rfind('/');
  *name = slash == std::string::npos ? real : real.substr(slash + 1);
  if (!IsPlainName(*name)) return -1;
  return OpenFolderForWriting(slash == std::string::npos ? std::string(".") : real.substr(0, slash + 1));
}

}  // namespace

std::string ResolvePath(const std::string& path) {
  if (path.empty()) return std::string();
  const std::vector<std::string> parts = SplitComponents(path);
  const bool absolute = path[0] == '/' || path[0] == '\\';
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
  if (last == parts.size()) return out;
  for (size_t i = 0; i <= last; ++i) {
    const std::string& c = parts[i];
    if (c.empty()) continue;
    std::string found = (c == "." || c == "..") ? c : MatchComponent(out, c);
    if (found.empty()) {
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
  if (localtime_r(&st.st_mtime, &t) == nullptr) return false;
  *out = LocalTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
  return true;
}

std::vector<std::string> FindFiles(const std::string& dir, const std::string& pattern) {
  std::vector<std::string> names;
  std::string real = ResolvePath(dir);
  if (real.empty() && !dir.empty()) return names;
  if (!real.empty() && real.back() != '/') real += '/';
  // "*.*" means every name, also those without a dot, as on Windows.
  std::string pat = pattern == "*.*" ? "*" : pattern;
  if (!IsValidUtf8(pat)) pat = SjisToUtf8(pat);
  const std::vector<uint32_t> p = Chars(pat);
  ForEachEntry(real, [&](const std::string& name) {
    if (WildMatch(p, Chars(name))) names.push_back(name);
  });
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
  return m_fd >= 0 && offset >= 0 && lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) == offset;
}

int64_t File::Tell() const {
  if (m_fd < 0) return -1;
  return static_cast<int64_t>(lseek(m_fd, 0, SEEK_CUR));
}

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
  return m_fd >= 0 && len <= static_cast<uint64_t>(INT64_MAX) && ftruncate(m_fd, static_cast<off_t>(len)) == 0;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out) {
  File f;
  if (out == nullptr || !f.Open(path, File::Mode::Read)) return false;
  const int64_t size = f.Size();
  if (size < 0) return false;
  out->assign(static_cast<size_t>(size), 0);
  const int64_t n = f.ReadAt(0, out->data(), out->size());
  if (n != size) {
    out->clear();
    return false;
  }
  return true;
}

namespace {

// The temporaries of the atomic writers: the file's name, this, and six
// letters or digits. A write of several files also keeps, while it renames,
// each replaced file under such a name and an intent record named after its
// last file with kIntentSuffix.
constexpr std::string_view kTempInfix = ".tmp-";
constexpr size_t kTempRandom = 6;
constexpr std::string_view kIntentSuffix = ".tmp-pair";
constexpr std::string_view kIntentMagic = "qel-pair";
constexpr std::string_view kIntentEnd = "end";
constexpr size_t kMaxIntentSize = 65536;

bool IsTemporaryName(std::string_view name) {
  if (name.size() <= kTempInfix.size() + kTempRandom) return false;
  const size_t infix = name.size() - kTempRandom - kTempInfix.size();
  if (name.substr(infix, kTempInfix.size()) != kTempInfix) return false;
  return std::all_of(name.end() - kTempRandom, name.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

bool IsTemporaryOf(std::string_view temp, std::string_view name) {
  return IsTemporaryName(temp) && temp.size() == name.size() + kTempInfix.size() + kTempRandom &&
         temp.substr(0, name.size()) == name;
}

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

void SyncFolder(int dfd) { fsync(dfd); }

// A regular file of the folder, not followed if it is a link; false for
// anything else, a missing file included.
bool IsPlainFileAt(int dfd, const std::string& name, struct stat* st) {
  return fstatat(dfd, name.c_str(), st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st->st_mode);
}

// A new, empty file of the folder named `name`, kTempInfix and six random
// characters, open for writing; -1 when none could be made.
int MakeTemporary(int dfd, const std::string& name, mode_t mode, std::string* temp) {
  static constexpr char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[kTempRandom];
    if (getentropy(random, sizeof random) != 0) return -1;
    std::string candidate = name + std::string(kTempInfix);
    for (unsigned char r : random) candidate += kChars[r % (sizeof kChars - 1)];
    const int fd = openat(dfd, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      *temp = std::move(candidate);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// A written and flushed temporary beside its file, not yet renamed; `kept`
// names the replaced file while the renames of several files go on ("" when
// there was none).
struct StagedFile {
  std::string name, temp, kept;
};

// The file's bytes in a flushed temporary of its folder. The file itself
// must be missing or a plain file (not a link), so that the rename cannot fail
// on it. `made` becomes false when not even the temporary could be made.
bool Stage(int dfd, const std::string& name, const AtomicFile& file, unsigned newFileMode, StagedFile* out,
           bool* made) {
  struct stat old;
  const bool exists = fstatat(dfd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  std::string temp;
  const int fd = !IsPlainName(name) || (exists && !S_ISREG(old.st_mode))
                     ? -1
                     : MakeTemporary(dfd, name, static_cast<mode_t>(newFileMode), &temp);
  if (fd < 0) {
    if (made != nullptr) *made = false;
    return false;
  }
  const mode_t mode = exists ? (old.st_mode & 07777) : static_cast<mode_t>(newFileMode);
  bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, file.data, file.len) == static_cast<int64_t>(file.len) &&
            fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok) {
    unlinkat(dfd, temp.c_str(), 0);
    return false;
  }
  *out = StagedFile{name, std::move(temp), std::string()};
  return true;
}

// The intent record of a write of several files: which temporary replaces
// which file, and under which name each replaced file is kept, fields ended
// by NUL, then an end mark. Written and flushed before the first rename.
std::string IntentRecord(const std::vector<StagedFile>& files) {
  std::string record(kIntentMagic);
  record += '\0';
  for (const StagedFile& f : files) {
    for (const std::string* field : {&f.name, &f.temp, &f.kept}) record.append(*field).append(1, '\0');
  }
  record.append(kIntentEnd).append(1, '\0');
  return record;
}

// The files of a whole intent record whose names all belong to the write;
// false for a record cut short or one that is not ours.
bool ParseIntentRecord(std::string_view record, std::vector<StagedFile>* files) {
  std::vector<std::string> fields;
  for (size_t at = 0; at < record.size();) {
    const size_t end = record.find('\0', at);
    if (end == std::string_view::npos) return false;
    fields.emplace_back(record.substr(at, end - at));
    at = end + 1;
  }
  if (fields.size() < 2 || fields.front() != kIntentMagic || fields.back() != kIntentEnd ||
      (fields.size() - 2) % 3 != 0) {
    return false;
  }
  for (size_t i = 1; i + 1 < fields.size(); i += 3) {
    StagedFile f{fields[i], fields[i + 1], fields[i + 2]};
    if (!IsPlainName(f.name) || !IsTemporaryOf(f.temp, f.name) || (!f.kept.empty() && !IsTemporaryOf(f.kept, f.name)))
      return false;
    files->push_back(std::move(f));
  }
  return true;
}

// Puts back what a write of several files replaced: every file whose
// temporary is gone (renamed into place) becomes its kept file again, or
// goes when there was none; then the temporaries and kept files go. Every
// put-back comes before any temporary is removed, so that a crash in here
// leaves either temporaries to tell what to put back, or all put back.
void Undo(int dfd, const std::vector<StagedFile>& files) {
  struct stat st;
  for (const StagedFile& f : files) {
    if (IsPlainFileAt(dfd, f.temp, &st)) continue;
    if (!f.kept.empty())
      renameat(dfd, f.kept.c_str(), dfd, f.name.c_str());
    else
      unlinkat(dfd, f.name.c_str(), 0);
  }
  SyncFolder(dfd);
  for (const StagedFile& f : files) {
    unlinkat(dfd, f.temp.c_str(), 0);
    if (!f.kept.empty()) unlinkat(dfd, f.kept.c_str(), 0);
  }
}

// An interrupted write of several files that its intent record describes:
// when every temporary was renamed, the write is complete and only the kept
// files go; otherwise the files it had replaced come back.
void Settle(int dfd, const std::vector<StagedFile>& files) {
  struct stat st;
  const bool complete =
      std::none_of(files.begin(), files.end(), [&](const StagedFile& f) { return IsPlainFileAt(dfd, f.temp, &st); });
  if (!complete) {
    Undo(dfd, files);
    return;
  }
  for (const StagedFile& f : files) {
    if (!f.kept.empty()) unlinkat(dfd, f.kept.c_str(), 0);
  }
}

std::string ReadIntentAt(int dfd, const std::string& name) {
  const int fd = openat(dfd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::string();
  std::string record(kMaxIntentSize, '\0');
  const ssize_t n = pread(fd, record.data(), record.size(), 0);
  close(fd);
  record.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return record;
}

bool WriteIntentAt(int dfd, const std::string& name, const std::string& record) {
  unlinkat(dfd, name.c_str(), 0);
  const int fd = openat(dfd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, record.data(), record.size()) == static_cast<int64_t>(record.size()) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok) unlinkat(dfd, name.c_str(), 0);
  return ok;
}

// The replaced file under a second name that outlives the rename over it: a
// hard link, or a flushed copy where the file system has no links.
bool Keep(int dfd, StagedFile* f) {
  const int out = MakeTemporary(dfd, f->name, 0600, &f->kept);
  if (out < 0) {
    f->kept.clear();
    return false;
  }
  close(out);
  if (unlinkat(dfd, f->kept.c_str(), 0) == 0 && linkat(dfd, f->name.c_str(), dfd, f->kept.c_str(), 0) == 0)
    return true;
  const int in = openat(dfd, f->name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  const int copy = openat(dfd, f->kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  struct stat st;
  bool ok = in >= 0 && copy >= 0 && fstat(in, &st) == 0 && fchmod(copy, st.st_mode & 07777) == 0;
  for (char buf[65536]; ok;) {
    const ssize_t n = read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = WriteAll(copy, buf, static_cast<size_t>(n)) == n;
  }
  ok = ok && fsync(copy) == 0;
  if (in >= 0) close(in);
  if (copy >= 0) ok = close(copy) == 0 && ok;
  if (!ok) {
    unlinkat(dfd, f->kept.c_str(), 0);
    f->kept.clear();
  }
  return ok;
}

WriteStepProbe g_pWriteStepProbe = nullptr;

WriteStep Probe(size_t step) { return g_pWriteStepProbe ? g_pWriteStepProbe(step) : WriteStep::kGoOn; }

// The renames of several staged files as one: each replaced file is kept
// under a temporary name and the intent recorded before the first rename; a
// rename that fails puts back what the earlier ones replaced.
bool CommitTogether(int dfd, std::vector<StagedFile>* files) {
  struct stat st;
  bool ok = true;
  for (StagedFile& f : *files) {
    if (ok && IsPlainFileAt(dfd, f.name, &st)) ok = Keep(dfd, &f);
  }
  const std::string intent = files->back().name + std::string(kIntentSuffix);
  if (Probe(0) == WriteStep::kStop) return false;
  ok = ok && WriteIntentAt(dfd, intent, IntentRecord(*files));
  if (!ok) {
    for (const StagedFile& f : *files) {
      unlinkat(dfd, f.temp.c_str(), 0);
      if (!f.kept.empty()) unlinkat(dfd, f.kept.c_str(), 0);
    }
    return false;
  }
  SyncFolder(dfd);
  for (size_t i = 0; i < files->size() && ok; ++i) {
    const StagedFile& f = (*files)[i];
    const WriteStep step = Probe(i + 1);
    if (step == WriteStep::kStop) return false;
    ok = step != WriteStep::kFail && renameat(dfd, f.temp.c_str(), dfd, f.name.c_str()) == 0;
  }
  if (ok && Probe(files->size() + 1) == WriteStep::kStop) return false;
  if (ok) {
    SyncFolder(dfd);
    Settle(dfd, *files);
  } else {
    Undo(dfd, *files);
  }
  SyncFolder(dfd);
  unlinkat(dfd, intent.c_str(), 0);
  return ok;
}

}  // namespace

void SetWriteStepProbe(WriteStepProbe probe) { g_pWriteStepProbe = probe; }

void RemoveInterruptedWrites(const std::string& dir) {
  const int dfd = OpenFolderForWriting(dir);
  if (dfd < 0) return;
  DIR* d = fdopendir(dup(dfd));
  std::vector<std::string> intents, temporaries;
  if (d != nullptr) {
    while (const dirent* e = readdir(d)) {
      if (EndsWith(e->d_name, kIntentSuffix))
        intents.emplace_back(e->d_name);
      else if (IsTemporaryName(e->d_name))
        temporaries.emplace_back(e->d_name);
    }
    closedir(d);
  }
  // Writes of several files first: their temporaries tell how far they came.
  struct stat st;
  for (const std::string& intent : intents) {
    if (!IsPlainFileAt(dfd, intent, &st)) continue;
    std::vector<StagedFile> files;
    if (ParseIntentRecord(ReadIntentAt(dfd, intent), &files)) Settle(dfd, files);
    SyncFolder(dfd);
    unlinkat(dfd, intent.c_str(), 0);
  }
  for (const std::string& temp : temporaries) {
    if (IsPlainFileAt(dfd, temp, &st)) unlinkat(dfd, temp.c_str(), 0);
  }
  close(dfd);
}

bool WriteFilesAtomic(const std::vector<AtomicFile>& files, unsigned newFileMode, bool* made) {
  if (made != nullptr) *made = true;
  if (files.empty()) return true;
  // One folder for all: the renames of a crash are settled there.
  std::vector<std::string> names(files.size());
  const int dfd = OpenParentForWriting(files[0].path, &names[0]);
  const std::string real = ResolvePath(files[0].path);
  const std::string folder = real.substr(0, real.rfind('/') + 1);
  bool apart = dfd < 0;
  for (size_t i = 1; i < files.size() && !apart; ++i) {
    const std::string other = ResolvePath(files[i].path);
    names[i] = other.substr(other.rfind('/') + 1);
    apart = other.substr(0, other.rfind('/') + 1) != folder || !IsPlainName(names[i]) ||
            std::count(names.begin(), names.begin() + i, names[i]) != 0;
  }
  if (apart) {
    if (dfd >= 0) close(dfd);
    if (made != nullptr) *made = false;
    return false;
  }
  std::vector<StagedFile> staged(files.size());
  size_t done = 0;
  while (done < files.size() && Stage(dfd, names[done], files[done], newFileMode, &staged[done], made)) ++done;
  bool ok = done == files.size();
  if (!ok) {
    for (size_t i = 0; i < done; ++i) unlinkat(dfd, staged[i].temp.c_str(), 0);
  } else if (files.size() == 1) {
    ok = renameat(dfd, staged[0].temp.c_str(), dfd, staged[0].name.c_str()) == 0;
    if (!ok) unlinkat(dfd, staged[0].temp.c_str(), 0);
    SyncFolder(dfd);  // the rename reaches the disk only with the folder
  } else {
    ok = CommitTogether(dfd, &staged);
  }
  close(dfd);
  return ok;
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t len, unsigned newFileMode, bool* made) {
  return WriteFilesAtomic({AtomicFile{path, data, len}}, newFileMode, made);
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (stat(ResolvePath(a).c_str(), &sa) != 0 || stat(ResolvePath(b).c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace plat
