// An array of plain values that starts at zero without being written: a
// large one is made of fresh pages that the system fills on first touch, so
// making it costs no pass over it and its untouched parts take no memory (a
// block from the allocator's free lists would have to be cleared by hand).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

#include "platform/system/zero_pages.h"

namespace plat {

template <typename T>
class ZeroedArray {
  static_assert(std::is_trivial_v<T>, "zero bytes must be a value of T");
  static constexpr size_t kPagedBytes = size_t{64} << 10;  // from here on, fresh pages

 public:
  ZeroedArray() = default;
  // Throws std::bad_alloc as a vector of that size would.
  explicit ZeroedArray(size_t count) : m_p(nullptr, Free{count * sizeof(T)}), m_nCount(count) {
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    const size_t bytes = count * sizeof(T);
    m_p.reset(static_cast<T*>(bytes >= kPagedBytes ? MapZeroPages(bytes) : std::calloc(count > 0 ? count : 1, sizeof(T))));
    if (!m_p) throw std::bad_alloc();
  }

  T* data() { return m_p.get(); }
  const T* data() const { return m_p.get(); }
  size_t size() const { return m_nCount; }
  T& operator[](size_t i) { return m_p.get()[i]; }
  const T& operator[](size_t i) const { return m_p.get()[i]; }

 private:
  struct Free {
    size_t bytes = 0;
    void operator()(T* p) const {
      if (bytes >= kPagedBytes) UnmapZeroPages(p, bytes);
      else std::free(p);
    }
  };
  std::unique_ptr<T, Free> m_p;
  size_t m_nCount = 0;
};

}  // namespace plat
