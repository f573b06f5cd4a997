/*
 * Finds a picture file by name and reads it whole into memory for the decoders. ReadImageFile
 * builds the candidate names, tries the loose GRP folder and then the archive, and hands the first
 * hit to ReadLoose or ReadMember. Those cap the sizes and unpack .dat files through Unpack. The
 * bytes land in the shared g_pImageBuf when it exists, so each read overwrites the previous file's
 * data; otherwise they go to the caller's local vector.
 */
#include "graphics/image/image_lookup.h"

#include <cstring>

#include "frame/arc.h"
#include "frame/sjis_text.h"
#include "frame/window.h"
#include "graphics/image/huffman.h"
#include "graphics/image/image_buffer.h"
#include "platform/files/file.h"
#include "platform/platform.h"
#include "platform/system/system.h"
#include "platform/text/sjis.h"

namespace {

constexpr char8_t kBadName[] = u8"不正なグラフィック指定：";

void ShowImageBox(const std::string& subject, const char8_t* caption) {
  plat::Get().MessageBox(g_hMainWnd, SjisText(kBadName) + subject, SjisText(caption), MB_OK);
}

// Room for `size` bytes: the work buffer, else the local block.
uint8_t* Room(ImageFileBytes* out, size_t size) {
  // Room itself takes no size from the shared buffer; every caller checks the size against
  // kImageBufSize before asking for room.
  if (g_pImageBuf) return g_pImageBuf;
  out->local.assign(size, 0);
  return out->local.data();
}

bool ReadAll(plat::File* file, uint8_t* buf, size_t size) {
  size_t got = 0;
  while (got < size) {
    // Read may return fewer bytes than asked, so this loops. Zero or an error before size bytes
    // fails the whole read.
    const int64_t n = file->Read(buf + got, size - got);
    if (n <= 0) return false;
    got += size_t(n);
  }
  return true;
}

// A ".dat": unpacked into the work buffer. False when the stream is damaged
// or states more than the work buffer holds.
bool Unpack(const std::vector<uint8_t>& packed, ImageFileBytes* out) {
  const int64_t stated = HuffUnpackedSize(packed.data(), packed.size());
  // The stated size is checked against the buffer limit before any room is taken, so a damaged
  // stream cannot ask for a huge block. The decoder must then produce exactly that many bytes.
  if (stated < 0 || uint64_t(stated) > kImageBufSize) return false;
  uint8_t* room = Room(out, size_t(stated));
  const int64_t got = HuffDecode(packed.data(), packed.size(), room, g_pImageBuf ? kImageBufSize : out->local.size());
  if (got != stated) return false;
  out->data = room;
  out->size = size_t(got);
  return true;
}

// The whole of an opened loose file; packed ones unpacked.
bool ReadLoose(plat::File* file, bool packed, ImageFileBytes* out) {
  const int64_t size = file->Size();
  // Packed files have their own cap, since they are read into a temporary vector before unpacking.
  if (size < 0 || uint64_t(size) > (packed ? kPackedImageSize : kImageBufSize)) return false;
  if (packed) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    return ReadAll(file, bytes.data(), bytes.size()) && Unpack(bytes, out);
  }
  uint8_t* room = Room(out, size_t(size));
  if (!ReadAll(file, room, size_t(size))) return false;
  out->data = room;
  out->size = size_t(size);
  return true;
}

bool ReadMember(CArc* archive, const std::string& member, int size, bool packed, ImageFileBytes* out) {
  // size is non-negative here, because ReadImageFile skips members whose GetSize is negative.
  if (uint64_t(size) > (packed ? kPackedImageSize : kImageBufSize)) return false;
  if (packed) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    return archive->ReadMember(member.c_str(), bytes.data()) == size && Unpack(bytes, out);
  }
  uint8_t* room = Room(out, size_t(size));
  if (archive->ReadMember(member.c_str(), room) != size) return false;
  out->data = room;
  out->size = size_t(size);
  return true;
}

}  // namespace

void ShowImageReadError(const std::string& where) { ShowImageBox(where, u8"ファイルリードエラー"); }
void ShowImageOpenError(const std::string& name) { ShowImageBox(name, u8"ファイルオープンエラー"); }

bool ReadImageFile(const char* name, CArc* archive, bool withDat, ImageFileBytes* out) {
  // An empty name, or one that plat::IsContainedName rejects, is never looked up and goes straight
  // to the open-error box.
  const bool contained = *name && plat::IsContainedName(name);
  const bool hasDot = std::strchr(name, '.') != nullptr;
  static constexpr const char* kExtensions[] = {".abm", ".bmp", ".dat"};
  const int count = withDat ? 3 : 2;
  std::string candidates[3];
  // With a dot in the name every candidate is the name itself, so the same file is simply tried
  // again.
  for (int i = 0; i < count; ++i) candidates[i] = hasDot ? std::string(name) : name + std::string(kExtensions[i]);
  // Only the third candidate is packed; a name with a dot is read as it stands.
  auto isPacked = [hasDot](int i) { return i == 2 && !hasDot; };

  if (contained) {
    const std::string folder = plat::ProgramFolder() + "GRP/";
    for (int i = 0; i < count; ++i) {
      plat::File file;
      // The first candidate that opens is final. A read failure shows the read-error box and
      // returns, without trying later candidates or the archive.
      if (!file.Open(plat::ResolvePath(folder + candidates[i]), plat::File::Mode::Read)) continue;
      out->fileName = candidates[i];
      out->where = plat::Utf8ToSjis(folder) + candidates[i];
      if (ReadLoose(&file, isPacked(i), out)) return true;
      ShowImageReadError(out->where);
      return false;
    }
    // The archive is searched only when no loose candidate opened. The first member it reports a
    // size for is final in the same way.
    for (int i = 0; archive && i < count; ++i) {
      const int size = archive->GetSize(candidates[i].c_str());
      if (size < 0) continue;
      out->fileName = candidates[i];
      out->where = candidates[i];
      if (ReadMember(archive, candidates[i], size, isPacked(i), out)) return true;
      ShowImageReadError(out->where);
      return false;
    }
  }
  ShowImageOpenError(name);
  return false;
}
