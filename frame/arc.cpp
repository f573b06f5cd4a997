/*
 * Reads an archive's 273-byte header and the index after it into memory, and looks members up by
 * name in that index. Find tries a cheap two-byte prefilter from the last hit before any full
 * comparison. ReadMember moves the one shared file position to a member and reads it in chunks,
 * while SeekMember hands out an ArcStream with positions of its own on the same file. A member is
 * returned only when it lies inside the file.
 */
#include "frame/arc.h"

#include <algorithm>
#include <climits>

CArc* g_pGrpArc = nullptr;
CArc* g_pScrArc = nullptr;
CArc* g_pCvArc = nullptr;
CArc* g_pBgmArc = nullptr;
CArc* g_pSeArc = nullptr;

namespace {

constexpr int kDefaultChunk = 32768;

int Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 0x20 : c; }

// Without regard to ASCII case; the entry's name is never read past its 32 bytes.
bool NameEquals(const char (&entry)[32], const char* name) {
  // Stops at the first NUL both share; an entry that uses all 32 bytes matches only a name exactly
  // 32 bytes long.
  for (size_t k = 0; k < sizeof(entry); ++k) {
    const int a = Lower(static_cast<unsigned char>(entry[k]));
    if (a != Lower(static_cast<unsigned char>(name[k]))) return false;
    if (a == 0) return true;
  }
  return name[sizeof(entry)] == '\0';
}

// The first two bytes equal, or both in the other case in the same direction.
bool QuickMatch(const char (&entry)[32], const char* name) {
  const int n0 = static_cast<unsigned char>(name[0]);
  // The second byte of an empty name is never read.
  const int n1 = n0 ? static_cast<unsigned char>(name[1]) : 0;
  const int e0 = static_cast<unsigned char>(entry[0]);
  const int e1 = static_cast<unsigned char>(entry[1]);
  return (e0 == n0 && e1 == n1) || (e0 + 0x20 == n0 && e1 + 0x20 == n1) ||
         (e0 == n0 + 0x20 && e1 == n1 + 0x20);
}

}  // namespace

int64_t ArcStream::ReadAt(uint32_t pos, void* buf, size_t len) const {
  if (!file) return -1;
  if (pos >= size) return 0;
  return file->ReadAt(start + pos, buf, std::min<size_t>(len, size - pos));
}

CArc::~CArc() { Close(); }

int CArc::Open(const std::string& path, int cdMode) {
  if (cdMode == 1) SetSectorChunk(path.empty() ? '\0' : path[0]);
  Close();
  if (!OpenFile(path)) return 0;
  m_strPath = path;

  // A header or index that does not lie inside the file leaves nothing behind:
  // no lookup may run on a half-read index. The index size is weighed against
  // the file's before its block is made: a damaged header asks for up to 4 GiB.
  ArcHeader header{};
  // The header read succeeding means the file holds at least 273 bytes, so the subtraction cannot
  // wrap; INT_MAX bounds the index because Read takes an int.
  const bool ok = m_pFile->ReadAt(0, &header, sizeof(header)) == sizeof(header) &&
                  header.indexSize <= INT_MAX &&
                  header.indexSize <= static_cast<uint64_t>(m_nFileSize) - sizeof(header) &&
                  header.dataBase <= m_nFileSize;
  if (!ok) {
    Forget();
    return 0;
  }
  m_Header = header;
  m_Index.assign(header.indexSize, 0);
  m_nFilePos = sizeof(header);
  if (Read(m_Index.data(), static_cast<int>(header.indexSize)) != static_cast<int>(header.indexSize)) {
    Forget();
    return 0;
  }
  return 1;
}

int CArc::Reopen() {
  Close();
  // The header and index from the last Open stay as they are; only the file is opened again.
  if (m_strPath.empty()) return 0;
  return OpenFile(m_strPath) ? 1 : 0;
}

int CArc::Close() {
  m_pFile.reset();
  m_Stream = ArcStream{};
  return 1;
}

int CArc::Read(void* buffer, int size) {
  if (!IsOpen() || buffer == nullptr || size <= 0) return -1;
  const int chunk = m_nChunk > 0 ? m_nChunk : kDefaultChunk;
  auto* out = static_cast<uint8_t*>(buffer);
  // Partial reads go on until size bytes have arrived; a zero or failed read gives -1, with the
  // position already moved past what was read.
  for (int done = 0; done < size;) {
    const int64_t got = m_pFile->ReadAt(m_nFilePos, out + done, std::min(chunk, size - done));
    if (got <= 0) return -1;
    done += static_cast<int>(got);
    m_nFilePos += static_cast<uint64_t>(got);
  }
  return size;
}

int CArc::GetCount() { return static_cast<int>(m_Header.indexSize / sizeof(ArcEntry)); }

int CArc::Find(const char* name) {
  int hit = -1;
  if (IsOpen() && name != nullptr) {
    // Looking at or after the last hit first makes the nearest following duplicate win. The full
    // passes catch names like "Bg" against "bG", which the prefilter rejects. After a miss the
    // last hit is -1, and only the passes from 0 can find anything.
    const int start = m_nLastHit;
    hit = Search(name, start, true);
    if (hit < 0) hit = Search(name, 0, true);
    if (hit < 0) hit = Search(name, start, false);
    if (hit < 0) hit = Search(name, 0, false);
  }
  m_nLastHit = hit;
  return hit;
}

int CArc::GetSize(const char* name) {
  const ArcEntry* e = Member(Find(name));
  return e ? static_cast<int>(e->size) : -1;
}

int CArc::ReadMember(const char* name, void* buffer) {
  const ArcEntry* e = Member(Find(name));
  if (!e) return -1;
  // Starts at dataBase plus the entry's offset, summed in 64 bits; a member of size zero gives -1
  // from Read's size check.
  m_nFilePos = uint64_t{m_Header.dataBase} + e->offset;
  return Read(buffer, static_cast<int>(e->size));
}

const ArcStream* CArc::SeekMember(const char* name) {
  const ArcEntry* e = Member(Find(name));
  if (!e) return nullptr;
  // The stream holds its own reference to the file, so Close resetting m_pFile does not close it
  // under a copy.
  m_Stream = ArcStream{m_pFile, uint64_t{m_Header.dataBase} + e->offset, e->size};
  return &m_Stream;
}

// Linux has no drive letters and the platform offers no removable-media block
// size yet: the chunk size stays as it is.
int CArc::SetSectorChunk(char driveLetter) { return 0; }

const ArcEntry* CArc::Entry(int i) const {
  if (i < 0 || i >= static_cast<int>(m_Index.size() / sizeof(ArcEntry))) return nullptr;
  return reinterpret_cast<const ArcEntry*>(m_Index.data() + sizeof(ArcEntry) * static_cast<size_t>(i));
}

const ArcEntry* CArc::Member(int i) const {
  const ArcEntry* e = Entry(i);
  // Sizes over INT_MAX are refused because callers cast them to int; three 32-bit values summed in
  // 64 bits cannot overflow.
  if (!e || e->size > INT_MAX) return nullptr;
  const uint64_t end = uint64_t{m_Header.dataBase} + e->offset + e->size;
  return end <= static_cast<uint64_t>(m_nFileSize) ? e : nullptr;
}

int CArc::Search(const char* name, int from, bool quick) const {
  if (from < 0) return -1;
  for (int i = from; const ArcEntry* e = Entry(i); ++i) {
    if ((!quick || QuickMatch(e->name, name)) && NameEquals(e->name, name)) return i;
  }
  return -1;
}

bool CArc::OpenFile(const std::string& path) {
  auto file = std::make_shared<plat::File>();
  if (!file->Open(path, plat::File::Mode::Read)) return false;
  m_nFileSize = std::max<int64_t>(file->Size(), 0);
  m_pFile = std::move(file);
  return true;
}

void CArc::Forget() {
  Close();
  m_Header = ArcHeader{};
  m_Index.clear();
}
