// Blocks that read as zero without being written: what they leave resident.
#include "platform/system/zero_pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/system/zeroed_array.h"

namespace {

const size_t kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));

// How many of the whole pages inside [p, p + bytes) are resident.
size_t ResidentPages(const void* p, size_t bytes) {
  const auto start = (reinterpret_cast<uintptr_t>(p) + kPage - 1) & ~(kPage - 1);
  const auto end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kPage - 1);
  if (end <= start) return 0;
  std::vector<unsigned char> in((end - start) / kPage);
  EXPECT_EQ(mincore(reinterpret_cast<void*>(start), end - start, in.data()), 0);
  return static_cast<size_t>(std::count_if(in.begin(), in.end(), [](unsigned char c) { return (c & 1) != 0; }));
}

TEST(ZeroPagesTest, ZeroesTheBlockAndGivesItsWholePagesBack) {
  const size_t bytes = 64 * kPage;
  auto* block = static_cast<uint8_t*>(plat::MapZeroPages(bytes));
  ASSERT_NE(block, nullptr);
  std::memset(block, 0xAB, bytes);
  // Ragged ends: the parts of the end pages are written, the rest given back.
  plat::ZeroPages(block + 100, bytes - 200);
  EXPECT_EQ(ResidentPages(block + kPage, bytes - 2 * kPage), 0u);  // before reading maps them
  EXPECT_EQ(block[99], 0xAB);
  EXPECT_EQ(block[bytes - 100], 0xAB);
  EXPECT_EQ(*std::max_element(block + 100, block + bytes - 100), 0);
  plat::UnmapZeroPages(block, bytes);
}

TEST(ZeroPagesTest, ALargeZeroedArrayTakesNoMemoryUntilWritten) {
  // A freed, written block of the heap that a plain allocation would reuse
  // (and clear by hand).
  const size_t bytes = 256 * kPage;
  void* big = std::malloc(4 * bytes);
  std::memset(big, 1, 4 * bytes);
  std::free(big);
  void* used = std::malloc(bytes);
  std::memset(used, 1, bytes);
  std::free(used);
  plat::ZeroedArray<uint8_t> array(bytes);
  EXPECT_EQ(ResidentPages(array.data(), bytes), 0u);
  array[5 * kPage] = 1;
  EXPECT_EQ(ResidentPages(array.data(), bytes), 1u);
  EXPECT_EQ(array[0], 0);
  EXPECT_EQ(array[bytes - 1], 0);
}

}  // namespace
