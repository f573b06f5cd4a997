// Read access to one ".AOS" archive: the index in memory, members found by name
// without regard to case, read whole or streamed.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/file.h"

#pragma pack(push, 1)
struct ArcHeader {
  uint32_t reserved;
  uint32_t dataBase;   // file offset every member offset is counted from
  uint32_t indexSize;  // bytes, a multiple of 40
  char name[261];
};
struct ArcEntry {
  char name[32];  // NUL-terminated within the 32 bytes
  uint32_t offset;
  uint32_t size;
};
#pragma pack(pop)
static_assert(sizeof(ArcHeader) == 273);
static_assert(sizeof(ArcEntry) == 40);

// A streaming reader's view of one member: reads at positions of its own, so
// two streams from one archive never share a file position. A copy keeps the
// file open after the archive itself is closed or reopened.
struct ArcStream {
  std::shared_ptr<const plat::File> file;
  uint64_t start = 0;  // file offset of the member's first byte
  uint32_t size = 0;
  // Reads member bytes [pos, pos + len) clipped to the member; -1 on error.
  int64_t ReadAt(uint32_t pos, void* buf, size_t len) const;
};

class CArc {
 public:
  CArc() = default;
  virtual ~CArc();
  CArc(const CArc&) = delete;
  CArc& operator=(const CArc&) = delete;

  virtual int Open(const std::string& path, int cdMode);
  virtual int Reopen();
  virtual int Close();
  virtual int Read(void* buffer, int size);
  virtual int GetCount();
  virtual int Find(const char* name);
  virtual int GetSize(const char* name);
  virtual int ReadMember(const char* name, void* buffer);
  // The member's view, valid until the next SeekMember (copy it to keep it);
  // null when the member is missing.
  virtual const ArcStream* SeekMember(const char* name);
  virtual int SetSectorChunk(char driveLetter);

  bool IsOpen() const { return m_pFile != nullptr && m_pFile->IsOpen(); }

 private:
  const ArcEntry* Entry(int i) const;
  // The entry of a found member that lies wholly inside the file, else null.
  const ArcEntry* Member(int i) const;
  int Search(const char* name, int from, bool quick) const;
  bool OpenFile(const std::string& path);
  void Forget();

  ArcHeader m_Header{};
  std::shared_ptr<plat::File> m_pFile;  // the handle holder; null while closed
  std::vector<uint8_t> m_Index;
  int m_nLastHit = 0;
  int m_nChunk = 0;  // 0 means 32,768 bytes
  std::string m_strPath;
  int64_t m_nFileSize = 0;  // of the open file: members must lie inside it
  uint64_t m_nFilePos = 0;  // where Read goes on
  ArcStream m_Stream;
};

extern CArc* g_pGrpArc;
extern CArc* g_pScrArc;
extern CArc* g_pCvArc;
extern CArc* g_pBgmArc;
extern CArc* g_pSeArc;
