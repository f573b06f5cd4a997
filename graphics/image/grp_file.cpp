#include "graphics/image/grp_file.h"

#include <string>

#include "frame/arc.h"
#include "frame/file_path.h"
#include "graphics/image/huffman.h"
#include "graphics/image/image_buffer.h"
#include "platform/files/file.h"
#include "platform/system/system.h"

namespace {

// No picture or data file of the game is larger than the work block every
// picture file is read into; a size beyond it is a damaged index or header.
constexpr size_t kMaxFileSize = kImageBufSize;

// Opened: true, with the file's bytes in `out` (empty when it could not be
// read). Not there: false.
bool ReadLooseFile(const std::string& name, std::vector<uint8_t>* out) {
  plat::File file;
  if (!file.Open(plat::ResolvePath(plat::ProgramFolder() + "grp/" + name), plat::File::Mode::Read)) return false;
  out->clear();
  const int64_t size = file.Size();
  if (size <= 0 || uint64_t(size) > kMaxFileSize) return true;
  out->resize(size_t(size));
  size_t got = 0;
  while (got < out->size()) {
    const int64_t n = file.Read(out->data() + got, out->size() - got);
    if (n <= 0) break;
    got += size_t(n);
  }
  // A file that shrank while it was read is taken as far as it goes.
  out->resize(got);
  return true;
}

std::vector<uint8_t> ReadMember(const std::string& name) {
  std::vector<uint8_t> data;
  if (!g_pGrpArc) return data;
  const int size = g_pGrpArc->GetSize(name.c_str());
  if (size <= 0 || size_t(size) > kMaxFileSize) return data;
  data.resize(size_t(size));
  if (g_pGrpArc->ReadMember(name.c_str(), data.data()) != size) data.clear();
  return data;
}

// The loose file, else the member of that name: true when either is there,
// with what could be read of it in `out`.
bool FindPlainFile(const char* name, std::vector<uint8_t>* out) {
  if (ReadLooseFile(name, out)) return true;
  if (!g_pGrpArc || g_pGrpArc->GetSize(name) < 0) return false;
  *out = ReadMember(name);
  return true;
}

std::vector<uint8_t> Unpack(const std::vector<uint8_t>& packed) {
  std::vector<uint8_t> data;
  const int64_t size = HuffUnpackedSize(packed.data(), packed.size());
  if (size <= 0 || uint64_t(size) > kMaxFileSize) return data;
  data.resize(size_t(size));
  if (HuffDecode(packed.data(), packed.size(), data.data(), data.size()) != size) data.clear();
  return data;
}

}  // namespace

std::vector<uint8_t> ReadGrpFile(const char* name) {
  std::vector<uint8_t> data;
  if (name && plat::IsContainedName(name)) FindPlainFile(name, &data);
  return data;
}

std::vector<uint8_t> LoadGrpFile(const char* name) {
  std::vector<uint8_t> data;
  if (!name || !plat::IsContainedName(name) || FindPlainFile(name, &data)) return data;
  // The packed form is named by the title alone, whatever folder was asked.
  std::string drive, dir, title, ext;
  SplitPath(name, &drive, &dir, &title, &ext);
  const std::vector<uint8_t> packed = ReadMember(title + ".dat");
  return packed.empty() ? packed : Unpack(packed);
}
