/*
 * Finds, reads and writes the files of the save folder, and encodes their contents as
 * little-endian 32-bit words. ReadSavedFile reads a whole file under a size cap while its bytes
 * are locked, and WriteSavedFile writes one atomically. WordWriter and WordReader share the
 * padded-text layout: text, then zero bytes up to the next whole word, always with at least one.
 * SavedListFile joins these for list files: a failed or cut Load marks the file unreadable, so the
 * next Save renames it aside before writing.
 */
#include "scenario/saved/saved_file.h"

#include <cstring>

#include "frame/sjis_text.h"
#include "platform/files/file.h"
#include "platform/system/system.h"
#include "scenario/script/script_error.h"
#include "scenario/script/var_list.h"

namespace {

// The save folder as it exists on disk, made when missing.
std::string SaveFolder() {
  const std::string folder = plat::ProgramFolder() + "save";
  std::string real = plat::ResolvePath(folder);
  if (real.empty() || !plat::IsDirectory(real)) {
    plat::MakeDir(folder);
    real = plat::ResolvePath(folder);
  }
  return real.empty() ? folder : real;
}

}  // namespace

std::string SavedFilePath(const char* name) { return plat::ResolvePath(SaveFolder() + "/" + name); }

void SettleSaveFolder() { plat::RemoveInterruptedWrites(SaveFolder()); }

SavedRead ReadSavedFile(const std::string& path, std::vector<uint8_t>* out, size_t maxSize) {
  out->clear();
  // An empty path counts as missing, not failed.
  if (path.empty() || !plat::FileExists(path)) return SavedRead::kMissing;
  plat::File file;
  if (!file.Open(path, plat::File::Mode::Read)) return SavedRead::kFailed;
  const int64_t size = file.Size();
  // A failed size query, a file over the cap or a lock that fails gives kFailed; a zero-length
  // file reads as an empty image.
  if (size < 0 || static_cast<uint64_t>(size) > maxSize || !file.LockRegion(0, static_cast<uint64_t>(size)))
    return SavedRead::kFailed;
  out->resize(static_cast<size_t>(size));
  const int64_t got = size ? file.ReadAt(0, out->data(), out->size()) : 0;
  file.UnlockRegion(0, static_cast<uint64_t>(size));
  // A short read clears the buffer, so the caller never sees part of a file.
  if (got != size) {
    out->clear();
    return SavedRead::kFailed;
  }
  return SavedRead::kRead;
}

bool WriteSavedFile(const std::string& path, const std::vector<uint8_t>& image) {
  return !path.empty() && plat::WriteFileAtomic(path, image.data(), image.size());
}

bool KeepUnreadableFile(const std::string& path) {
  // Nothing to keep counts as kept.
  if (!plat::FileExists(path)) return true;
  constexpr int kMaxKeptCopies = 1000;
  for (int n = 0; n < kMaxKeptCopies; ++n) {
    // Tries "x.bad", then "x.bad1" up to "x.bad999" and takes the first free name; when all 1000
    // are taken it returns false.
    const std::string kept = path + ".bad" + (n ? std::to_string(n) : "");
    // Another spelling of the same name is taken too.
    if (!plat::FileExists(plat::ResolvePath(kept))) return plat::RenameReplace(path, kept);
  }
  return false;
}

// Lowest byte first: 0x01020304 is written as 04 03 02 01.
void WordWriter::Word(uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  const size_t at = m_Image.size();
  m_Image.resize(at + 4);
  std::memcpy(m_Image.data() + at, bytes, 4);
}

void WordWriter::Padded(const char* text) { Padded(text, std::strlen(text)); }

void WordWriter::Padded(const char* text, size_t length) {
  // Three bytes of text take one word (text plus a zero byte); four bytes take two words, the
  // second all zeros.
  Bytes(reinterpret_cast<const uint8_t*>(text), length, (length + 4) / 4);
}

void WordWriter::Bytes(const uint8_t* bytes, size_t count, size_t words) {
  const size_t start = m_Image.size();
  m_Image.resize(start + words * 4, 0);
  // The words are zero-filled first, and input longer than them is cut.
  std::memcpy(m_Image.data() + start, bytes, count < words * 4 ? count : words * 4);
}

bool WordReader::Peek(uint32_t* value) const {
  if (AtEnd()) {
    m_bRanOut = true;
    return false;
  }
  uint8_t word[4] = {};
  // The missing bytes of a cut last word read as zero; Word refuses such a word.
  std::memcpy(word, Here(), BytesLeft() < 4 ? BytesLeft() : 4);
  *value = word[0] | word[1] << 8 | word[2] << 16 | static_cast<uint32_t>(word[3]) << 24;
  return true;
}

bool WordReader::Word(uint32_t* value) {
  // A value cut inside its word is not what was written.
  if (BytesLeft() < 4) {
    m_bRanOut = true;
    return false;
  }
  if (!Peek(value)) return false;
  ++m_nPos;
  return true;
}

bool WordReader::Padded(std::string* out, size_t max) {
  if (AtEnd()) {
    m_bRanOut = true;
    return false;
  }
  const size_t left = BytesLeft();
  const auto* start = Here();
  // Looks for the terminator within max + 1 bytes, which is room for max bytes of text and its
  // zero.
  const auto* end = static_cast<const uint8_t*>(std::memchr(start, 0, left < max + 1 ? left : max + 1));
  if (!end) {
    if (left < max + 1) m_bRanOut = true;  // else too long, wherever the file ends
    return false;
  }
  out->assign(reinterpret_cast<const char*>(start), static_cast<size_t>(end - start));
  // Skips the same rounded word count that the writer pads to.
  return Skip((out->size() + 4) / 4);
}

bool WordReader::Skip(size_t words) {
  // (size + 3) / 4 counts a cut last word as a whole one.
  if (words > (m_Image.size() + 3) / 4 - m_nPos) {
    m_bRanOut = true;
    return false;
  }
  m_nPos += words;
  return true;
}

CVarNode* AppendSavedEntry(const std::string& name, CVarNode** list, uint8_t type, const void* value) {
  CVarNode* node = VarListAppend(name.c_str(), list, type, value);
  // When the name and its terminator fit, m_szName is set to the saved name exactly, over what
  // VarListAppend stored.
  if (node && name.size() < sizeof node->m_szName) std::memcpy(node->m_szName, name.c_str(), name.size() + 1);
  return node;
}

void SavedListFile::Save(const std::vector<uint8_t>& image) {
  const std::string path = SavedFilePath(m_pName);
  // A damaged file is renamed aside first; if that fails, nothing is written.
  if (m_bUnreadable && !KeepUnreadableFile(path)) {
    ShowScriptError(SjisText(m_pSaveFailed), u8"確認");
    return;
  }
  // Cleared before the write, since the old file has already moved.
  m_bUnreadable = false;
  if (!WriteSavedFile(path, image)) ShowScriptError(SjisText(m_pSaveFailed), u8"確認");
}

bool SavedListFile::Load(CVarNode** list, const std::vector<uint8_t>& empty, Parser parse) {
  const std::string path = SavedFilePath(m_pName);
  std::vector<uint8_t> image;
  CVarNode* loaded = nullptr;
  switch (ReadSavedFile(path, &image)) {
    case SavedRead::kMissing:
      m_bUnreadable = false;
      // A missing file is created from the empty image; the list stays unchanged.
      if (!WriteSavedFile(path, empty)) ShowScriptError(SjisText(m_pLoadFailed), u8"エラー");
      return false;
    case SavedRead::kFailed: break;
    case SavedRead::kRead: {
      const ParsedList parsed = parse(image, &loaded);
      // Cut before its first whole entry, a file has nothing to give.
      if (parsed == ParsedList::kDamaged || (parsed == ParsedList::kCut && loaded == nullptr)) {
        VarListFree(&loaded);
        break;
      }
      VarListFree(list);
      *list = loaded;
      // A cut file keeps the entries read from it, but is marked so that the next Save keeps the
      // cut file aside.
      m_bUnreadable = parsed == ParsedList::kCut;
      if (m_bUnreadable) ShowScriptError(SjisText(m_pLoadFailed), u8"エラー");
      return true;
    }
  }
  // The list is left as it was.
  m_bUnreadable = true;
  ShowScriptError(SjisText(m_pLoadFailed), u8"エラー");
  return false;
}
