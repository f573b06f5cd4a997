// Threads with a stack size of our choosing, and thread identities.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace plat {

uint32_t CurrentThreadId();

// A recursive mutex. Unlike std::recursive_mutex, whose teardown is empty
// here, it is destroyed for real, so a thread checker reports one destroyed
// while held.
class RecursiveMutex {
 public:
  RecursiveMutex();
  ~RecursiveMutex();
  RecursiveMutex(const RecursiveMutex&) = delete;
  RecursiveMutex& operator=(const RecursiveMutex&) = delete;

  void Lock();
  void Unlock();

 private:
  alignas(8) unsigned char m_Native[64];  // the system's mutex
};

class Thread {
 public:
  Thread() = default;
  ~Thread();  // joins a thread that is still running
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // False when the thread could not be started. Id() and Running() are set
  // before the body runs, so the body may read them at once.
  bool Start(std::function<void()> body, size_t stackBytes);
  void Join();
  bool Running() const { return m_bStarted; }
  uint32_t Id() const { return m_nId; }
  size_t StackSize() const { return m_nStack; }

 private:
  static void* Entry(void* self);
  std::function<void()> m_Body;
  unsigned long m_hThread = 0;
  bool m_bStarted = false;
  uint32_t m_nId = 0;
  size_t m_nStack = 0;
};

}  // namespace plat
