/*
 * Finds, reads and checks the list files of the album screens. Each name is looked for first as a
 * loose file in the program folder, then in the script archive g_pScrArc, and reads are capped at
 * kMaxListBytes. A picture list ends in two words, the record count and the number of group runs,
 * and it is checked against both. A scene list takes its count from the byte four from its end.
 * Both checks need every record's name to end within kListNameSize bytes.
 */
#include "screens/album_list.h"

#include <cstdio>
#include <string>

#include "frame/arc.h"
#include "platform/file.h"
#include "platform/system.h"

namespace {

std::string LoosePath(const char* name) { return plat::ResolvePath(plat::ProgramFolder() + name); }

// The records must lie inside the file; both callers check this from the size before calling.
bool NamesTerminated(const std::vector<uint8_t>& file, int32_t records) {
  for (int32_t i = 0; i < records; ++i)
    if (strnlen(reinterpret_cast<const char*>(file.data() + size_t(i) * kListRecordSize), kListNameSize) == kListNameSize)
      return false;
  return true;
}

}  // namespace

// Counts the indices from 0 below kMaxAlbums whose formatted name exists, either loose or in the
// archive. Gaps are not closed, so indices after a missing one still count.
int CountAlbumLists(const char* format) {
  int count = 0;
  for (int i = 0; i < kMaxAlbums; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, format, i);
    const std::string path = LoosePath(name);
    const bool loose = !path.empty() && plat::FileExists(path) && !plat::IsDirectory(path);
    if (loose || (g_pScrArc && g_pScrArc->GetSize(name) != -1)) ++count;
  }
  return count;
}

ListRead ReadAlbumList(const char* name, std::vector<uint8_t>* out) {
  out->clear();
  plat::File file;
  const std::string path = LoosePath(name);
  // A loose file that opens wins over the archive. If it cannot be opened, the archive is tried.
  if (!path.empty() && !plat::IsDirectory(path) && file.Open(path, plat::File::Mode::Read)) {
    const int64_t size = file.Size();
    // An oversized list gives kNoMemory with out left empty.
    if (size < 0 || uint64_t(size) > kMaxListBytes) return ListRead::kNoMemory;
    out->resize(size_t(size));
    // A short read leaves a list whose trailer does not match it.
    const int64_t got = size > 0 ? file.ReadAt(0, out->data(), out->size()) : 0;
    // A failed or empty read still returns kOk with out empty, which both checks reject as too
    // short.
    out->resize(got > 0 ? size_t(got) : 0);
    return ListRead::kOk;
  }
  const int size = g_pScrArc ? g_pScrArc->GetSize(name) : -1;
  // kMissing only when there is neither a loose file nor an archive member.
  if (size < 0) return ListRead::kMissing;
  if (size_t(size) > kMaxListBytes) return ListRead::kNoMemory;
  out->resize(size_t(size));
  const int got = size > 0 ? g_pScrArc->ReadMember(name, out->data()) : 0;
  out->resize(got > 0 ? size_t(got) : 0);
  return ListRead::kOk;
}

bool CheckPictureList(const std::vector<uint8_t>& file, int32_t* records, int32_t* groups) {
  *records = *groups = 0;
  const size_t size = file.size();
  if (size < 8) return false;
  const int32_t n = ListWord(file.data() + size - 8);
  const int32_t g = ListWord(file.data() + size - 4);
  // The records must fill the bytes before the 8-byte trailer exactly, with no remainder.
  if (n < 0 || g < 0 || size_t(n) != (size - 8) / kListRecordSize || (size - 8) % kListRecordSize != 0) return false;
  int32_t runs = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t group = ListWord(file.data() + size_t(i) * kListRecordSize + kListGroupAt);
    // Counts runs of equal group words: groups 5, 5, 7 make 2 runs, so the trailer's second word
    // must be 2.
    if (i == 0 || group != ListWord(file.data() + size_t(i - 1) * kListRecordSize + kListGroupAt)) ++runs;
  }
  if (runs != g || !NamesTerminated(file, n)) return false;
  *records = n;
  *groups = g;
  return true;
}

bool CheckSceneList(const std::vector<uint8_t>& file, int32_t* records) {
  *records = 0;
  const size_t size = file.size();
  if (size < 4) return false;
  // Only one byte holds the count, so at most 255 records. Unlike the picture list, spare bytes
  // between the records and the last four are allowed.
  const int32_t n = file[size - 4];
  if (size_t(n) * kListRecordSize > size - 4 || !NamesTerminated(file, n)) return false;
  *records = n;
  return true;
}
