// The atomic writers of platform/files/file.h: one file through a flushed
// temporary renamed over it, several as one unit through an intent record,
// and the settling of what a crash left.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file.h"
#include "platform/files/write_folder.h"

namespace plat {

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
  const int listing = dup(dfd);
  DIR* d = listing >= 0 ? fdopendir(listing) : nullptr;
  if (d == nullptr && listing >= 0) close(listing);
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
}  // namespace plat
