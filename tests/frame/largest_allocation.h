// The largest block asked of operator new while a probe lives: shows that a
// reader refuses a size it cannot be given before it allocates it. The test
// program that includes this replaces the global operator new and delete.
#pragma once
#include <cstddef>

class LargestAllocation {
 public:
  LargestAllocation();
  ~LargestAllocation();
  LargestAllocation(const LargestAllocation&) = delete;
  LargestAllocation& operator=(const LargestAllocation&) = delete;
  size_t Bytes() const;
};
