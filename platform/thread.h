// Threads with a stack size of our choosing, and thread identities.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace plat {

uint32_t CurrentThreadId();

class Thread {
 public:
  Thread() = default;
  ~Thread();  // joins a thread that is still running
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // False when the thread could not be started.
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
