/*
 * Wraps a recursive mutex and tracks its owner and depth in atomics that any thread may read;
 * CLockHolder counts its locks and undoes each one in ReleaseAll.
 */
#include "frame/critical_section.h"

#include "platform/system/thread.h"

CCriticalSection::~CCriticalSection() {
  while (IsLockedByCurrentThread() && Depth() > 0) Unlock();
}

void CCriticalSection::Lock() {
  m_Mutex.Lock();
  m_nDepth.fetch_add(1, std::memory_order_relaxed);
  m_nOwner.store(plat::CurrentThreadId(), std::memory_order_relaxed);
}

void CCriticalSection::Unlock() {
  if (!IsLockedByCurrentThread() || Depth() == 0) return;
  // The owner is cleared before the mutex is released, so the next holder's own store is never
  // overwritten.
  if (m_nDepth.fetch_sub(1, std::memory_order_relaxed) == 1)
    m_nOwner.store(kNoOwner, std::memory_order_relaxed);
  m_Mutex.Unlock();
}

int CCriticalSection::IsLockedByCurrentThread() {
  return Owner() == plat::CurrentThreadId() ? 1 : 0;
}

CLockHolder::CLockHolder(ICriticalSection* lock) : m_pLock(lock), m_nCount(1) {
  m_pLock->Lock();
}

void CLockHolder::ReleaseAll() {
  for (; m_nCount > 0; --m_nCount) m_pLock->Unlock();
}
