// An array of plain values that starts at zero without being written: the
// allocator hands large blocks out as fresh pages that the system fills on
// first touch, so making one costs no pass over it and its untouched parts
// take no memory.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace plat {

template <typename T>
class ZeroedArray {
  static_assert(std::is_trivial_v<T>, "zero bytes must be a value of T");

 public:
  ZeroedArray() = default;
  // Throws std::bad_alloc as a vector of that size would.
  explicit ZeroedArray(size_t count)
      : m_p(static_cast<T*>(std::calloc(count > 0 ? count : 1, sizeof(T)))), m_nCount(count) {
    if (!m_p) throw std::bad_alloc();
  }

  T* data() { return m_p.get(); }
  const T* data() const { return m_p.get(); }
  size_t size() const { return m_nCount; }
  T& operator[](size_t i) { return m_p.get()[i]; }
  const T& operator[](size_t i) const { return m_p.get()[i]; }

 private:
  struct Free {
    void operator()(T* p) const { std::free(p); }
  };
  std::unique_ptr<T, Free> m_p;
  size_t m_nCount = 0;
};

}  // namespace plat
