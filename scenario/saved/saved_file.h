// The files kept in "save" beside the program: read whole under a lock,
// written whole through a temporary file, built and parsed as little-endian
// 32-bit words.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Full path of `name` in the save folder; the folder is made when missing.
std::string SavedFilePath(const char* name);
// Finishes or undoes what writes cut short by a crash left in the save folder
// (RemoveInterruptedWrites). A scan of the folder, so not one per file: the
// save and load screen runs it as it opens; start-up settles the folder as it
// makes it.
void SettleSaveFolder();

enum class SavedRead {
  kMissing,  // no such file
  kFailed,   // it exists but could not be locked or read
  kRead,
};
// A file larger than `maxSize` counts as one that could not be read.
SavedRead ReadSavedFile(const std::string& path, std::vector<uint8_t>* out, size_t maxSize = SIZE_MAX);

// False when the file could not be written; the old file then stays whole.
bool WriteSavedFile(const std::string& path, const std::vector<uint8_t>& image);

// Moves a file that could not be read aside as NAME.bad, or NAME.bad1,
// NAME.bad2, ... when that is taken, so that writing a new one never destroys
// what a player might still recover, nor an earlier copy. False when it stays
// where it is: it must then not be written over.
bool KeepUnreadableFile(const std::string& path);

// Words of 4 bytes; padded strings take (length + 4) / 4 words.
class WordWriter {
 public:
  void Word(uint32_t value);
  // NUL-terminated, zero-padded to whole words.
  void Padded(const char* text);
  void Padded(const char* text, size_t length);
  // Raw bytes, zero-padded to `words` words.
  void Bytes(const uint8_t* bytes, size_t count, size_t words);
  void Reserve(size_t bytes) { m_Image.reserve(bytes); }
  const std::vector<uint8_t>& Image() const { return m_Image; }
  std::vector<uint8_t> Take() { return std::move(m_Image); }

 private:
  std::vector<uint8_t> m_Image;
};

// Reads words and padded strings of a file image; every read is checked
// against the image's end.
class WordReader {
 public:
  explicit WordReader(const std::vector<uint8_t>& image) : m_Image(image) {}
  size_t Position() const { return m_nPos; }  // in words
  bool AtEnd() const { return m_nPos * 4 >= m_Image.size(); }
  // False past the end and for a partial last word (the image ran out).
  bool Word(uint32_t* value);
  // The word at the position without moving, or false at the end. A partial
  // last word reads as zero-filled, as an end mark may.
  bool Peek(uint32_t* value) const;
  // A NUL-terminated string of at most `max` bytes at the position; moves past
  // its padded words. False when it is unterminated or too long.
  bool Padded(std::string* out, size_t max);
  // Moves `words` words on; false past the end.
  bool Skip(size_t words);
  const uint8_t* Here() const { return m_Image.data() + m_nPos * 4; }
  size_t BytesLeft() const { return AtEnd() ? 0 : m_Image.size() - m_nPos * 4; }
  // A read failed because the image ended inside what it read.
  bool RanOut() const { return m_bRanOut; }

 private:
  const std::vector<uint8_t>& m_Image;
  size_t m_nPos = 0;
  mutable bool m_bRanOut = false;
};

struct CVarNode;

// Appends to a list without a name index (VarListKeepIndex) a node named as
// the file holds the name, byte for byte, a lone lead byte at its end too:
// the cut between characters is for text that is typed, and a name written
// back cut would read back as another entry, or as the end of the list. The
// name has at most kVarNameSize - 1 bytes. Null when memory ran out.
CVarNode* AppendSavedEntry(const std::string& name, CVarNode** list, uint8_t type, const void* value);

// What a parser made of a list file's image.
enum class ParsedList {
  kWhole,
  kCut,      // the file ends inside an entry: the whole entries before it were read
  kDamaged,  // nothing read may be trusted
};

// A saved file that holds one list. A file that exists but cannot be read or
// parsed leaves the list as it was, shows the load message, and is kept aside
// (KeepUnreadableFile) before the next write puts the list in memory in its
// place; when it cannot be kept, the write fails. A file cut inside an entry
// is treated the same, except that the whole entries before the cut replace
// the list.
class SavedListFile {
 public:
  using Parser = ParsedList (*)(const std::vector<uint8_t>& image, CVarNode** list);
  SavedListFile(const char* name, const char8_t* load_failed, const char8_t* save_failed)
      : m_pName(name), m_pLoadFailed(load_failed), m_pSaveFailed(save_failed) {}

  void Save(const std::vector<uint8_t>& image);
  // A missing file is created holding `empty`. True when *list was replaced.
  bool Load(CVarNode** list, const std::vector<uint8_t>& empty, Parser parse);
  // The last load found the file but could not use it.
  bool Unreadable() const { return m_bUnreadable; }

 private:
  const char* m_pName;
  const char8_t* m_pLoadFailed;
  const char8_t* m_pSaveFailed;
  bool m_bUnreadable = false;
};
