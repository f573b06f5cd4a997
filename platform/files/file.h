// Files as the engine uses them: looked up without regard to ASCII case, with
// '\' as a separator, positional reads, region locks and flushes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Writing (files, folders, renames and removals) never goes through a link
// beneath the game folder (ProgramFolder), nor through "..": each folder
// below it is walked part by part, and a file that is a link is never opened
// for writing nor replaced. Elsewhere folders are taken as named. Reading
// goes through links, so that installed games may link their data files.

// The path as it exists on disk: '\' becomes '/', each component is matched
// without regard to ASCII case, and a Shift-JIS component is tried as UTF-8
// and as raw bytes. A missing last component keeps its spelling (so a file can
// be created); a missing folder gives "".
std::string ResolvePath(const std::string& path);

// True for a name that stays inside the folder it is looked up in: relative,
// no "..", no drive, no wildcard. Names from scripts and saved files pass here.
bool IsContainedName(const std::string& name);

bool FileExists(const std::string& path);
bool IsDirectory(const std::string& path);
bool MakeDir(const std::string& path);  // true when the folder exists afterwards
bool RemoveFile(const std::string& path);
bool RenameReplace(const std::string& from, const std::string& to);

struct LocalTime {
  int year, month, day, hour, minute, second;
};
bool LastWriteTime(const std::string& path, LocalTime* out);
// The last write as finely as the file system keeps it, in nanoseconds since
// 1970: two writes within one second still compare in their order.
bool LastWriteStamp(const std::string& path, int64_t* nanoseconds);

// Names (not paths) in `dir` matching a pattern with '*' and '?', without regard to case,
// sorted, spelt as on disk. '?' is one character; "*.*" is every name.
std::vector<std::string> FindFiles(const std::string& dir, const std::string& pattern);

class File {
 public:
  enum class Mode {
    Read,         // must exist
    ReadWrite,    // created when missing (OPEN_ALWAYS)
    CreateAlways, // emptied or created
  };
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  bool Open(const std::string& path, Mode mode);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }

  int64_t Size() const;  // -1 when closed
  // Sequential reads and writes from the file's own position; -1 on error.
  int64_t Read(void* buf, size_t len);
  int64_t Write(const void* buf, size_t len);
  bool Seek(int64_t offset);
  int64_t Tell() const;
  // Reads at an offset without touching the position: streams that share a file
  // never disturb each other. -1 on error, fewer bytes at the end of the file.
  int64_t ReadAt(uint64_t offset, void* buf, size_t len) const;

  // Fails at once when another open of the file (in any process) holds an
  // overlapping lock. A file open for reading only takes a shared lock.
  bool LockRegion(uint64_t offset, uint64_t len);
  bool UnlockRegion(uint64_t offset, uint64_t len);
  bool Flush();
  bool Truncate(uint64_t len);

 private:
  int m_fd = -1;
};

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out);
// Writes a file whole through a temporary file in the same folder, flushed and
// renamed over the old one: a crash leaves the old file or the new one, never a torn one.
// The file keeps its permissions; a new one gets `newFileMode`. `made`, when
// given, tells whether the temporary could be made at all. A file that is a
// link is not replaced (see the note on writing above).
bool WriteFileAtomic(const std::string& path, const void* data, size_t len, unsigned newFileMode = 0644,
                     bool* made = nullptr);
// Files of one folder that belong together, written as one: every temporary
// is written and flushed, each file they replace kept under a second name and
// an intent record flushed before the first rename, in the given order. A
// failure before the renames, such as a full disk or a name taken by a
// folder, changes none of the files; a rename that fails puts back what the
// earlier ones replaced; and after a crash RemoveInterruptedWrites finishes
// what was renamed whole or puts back the files as they were. `made` tells
// whether every temporary could be made (false too for files of several
// folders).
struct AtomicFile {
  std::string path;
  const void* data;
  size_t len;
};
bool WriteFilesAtomic(const std::vector<AtomicFile>& files, unsigned newFileMode = 0644, bool* made = nullptr);
// Watches the steps of a write of several files, for tests of what a crash
// or a failed rename leaves: step 0 comes before the intent is recorded, step
// i before the i-th rename, the last after the renames. kStop leaves the
// folder as a crash at that moment would; kFail fails that rename.
enum class WriteStep { kGoOn, kFail, kStop };
using WriteStepProbe = WriteStep (*)(size_t step);
void SetWriteStepProbe(WriteStepProbe probe);  // null: none

// True when both paths name one file (the same device and inode: links and
// doubled separators do not matter); false when either cannot be read.
bool IsSameFile(const std::string& a, const std::string& b);

// Settles what interrupted atomic writes left in the folder `dir` (not below
// it): a write of several files is finished when all its files were renamed,
// else undone, then every temporary ("NAME.tmp-" and six letters or digits)
// goes. Only while no write to the folder is under way: the program runs
// once (its single-instance lock) and writes its files on one thread.
void RemoveInterruptedWrites(const std::string& dir);

}  // namespace plat
