// A recursive lock that knows its owner and depth, and a scope holder for it.
// Every class that a second thread touches embeds one.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/system/thread.h"

class ICriticalSection {
 public:
  virtual ~ICriticalSection() = default;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual int IsLockedByCurrentThread() = 0;
};

class CCriticalSection : public ICriticalSection {
 public:
  static constexpr uint32_t kNoOwner = 0xFFFFFFFFu;

  CCriticalSection() = default;
  // Releases what the destroying thread still holds; owners destroy their
  // locks only after their threads have stopped.
  ~CCriticalSection() override;
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  void Lock() override;
  // Ignored unless the calling thread holds the lock: a stray Unlock from
  // another thread must not release the owner's hold.
  void Unlock() override;
  int IsLockedByCurrentThread() override;

  uint32_t Owner() const { return m_nOwner.load(std::memory_order_relaxed); }
  int Depth() const { return m_nDepth.load(std::memory_order_relaxed); }

 private:
  plat::RecursiveMutex m_Mutex;
  // Read by any thread, written only by the holder.
  std::atomic<uint32_t> m_nOwner{kNoOwner};
  std::atomic<int> m_nDepth{0};
};

// Locks once on construction and undoes every lock it recorded when the scope ends.
class CLockHolder {
 public:
  explicit CLockHolder(ICriticalSection* lock);
  ~CLockHolder() { ReleaseAll(); }
  CLockHolder(const CLockHolder&) = delete;
  CLockHolder& operator=(const CLockHolder&) = delete;

  void ReleaseAll();

 private:
  ICriticalSection* m_pLock;
  int m_nCount;
};
