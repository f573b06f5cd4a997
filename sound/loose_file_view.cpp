/*
 * Opens a loose file as an ArcStream that shares ownership of the file, starting at offset 0.
 */
#include "sound/loose_file_view.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/files/file.h"

bool OpenLooseFileView(const char* path, ArcStream* view) {
  auto file = std::make_shared<plat::File>();
  if (!file->Open(path, plat::File::Mode::Read)) return false;
  const int64_t size = file->Size();
  *view = ArcStream{std::move(file), 0, static_cast<uint32_t>(std::clamp<int64_t>(size, 0, UINT32_MAX))};
  return true;
}
