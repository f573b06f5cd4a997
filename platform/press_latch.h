// Keys or buttons that events report, read as a polled device reads them: a
// press released before anyone read the state (a touchpad tap, a quick key
// stroke) still reads as down, until the first pump after a read, as a short
// hold would. One latch per device, kept under its owner's lock.
#pragma once
#include <bitset>
#include <cstddef>
#include <cstdint>

namespace plat {

template <size_t N>
class PressLatch {
 public:
  void Press(size_t i) { m_Unread.set(i); }
  void Release(size_t i) {
    if (m_Unread.test(i)) {
      m_Tapped.set(i);
      m_Seen.reset(i);  // a new tap: the read that saw an earlier one does not end it
    }
    m_Unread.reset(i);
  }
  // A read of the device: taps show as down (0x80) in `states`, and have been seen.
  void Read(uint8_t (&states)[N]) {
    for (size_t i = 0; i < N; ++i)
      if (m_Tapped.test(i)) states[i] = 0x80;
    m_Seen |= m_Tapped;
    m_Unread.reset();
  }
  // Events are gathered again: the taps a read has seen are over.
  void Pump() {
    m_Tapped &= ~m_Seen;
    m_Seen.reset();
  }
  void Clear() {
    m_Unread.reset();
    m_Tapped.reset();
    m_Seen.reset();
  }

 private:
  std::bitset<N> m_Unread;  // went down since the last read
  std::bitset<N> m_Tapped;  // released before a read saw the press
  std::bitset<N> m_Seen;    // taps a read has shown since the last pump
};

}  // namespace plat
