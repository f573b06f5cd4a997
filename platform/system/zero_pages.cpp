#include "platform/system/zero_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace plat {

namespace {

size_t PageBytes() {
  static const size_t bytes = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return bytes;
}

}  // namespace

void* MapZeroPages(size_t bytes) {
  void* block = mmap(nullptr, bytes > 0 ? bytes : 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

void UnmapZeroPages(void* block, size_t bytes) {
  if (block) munmap(block, bytes > 0 ? bytes : 1);
}

void ZeroPages(void* block, size_t bytes) {
  const size_t page = PageBytes();
  const auto start = reinterpret_cast<uintptr_t>(block);
  const uintptr_t first = (start + page - 1) & ~(page - 1);
  const uintptr_t end = (start + bytes) & ~(page - 1);
  // Private anonymous pages given back read as zero; where the system
  // refuses, or the block holds no whole page, the bytes are written.
  if (end <= first || madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED) != 0) {
    std::memset(block, 0, bytes);
    return;
  }
  std::memset(block, 0, first - start);
  std::memset(reinterpret_cast<void*>(end), 0, start + bytes - end);
}

}  // namespace plat
