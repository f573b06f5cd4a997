/*
 * Gives threads small numeric ids, wraps a recursive pthread mutex built inside the object's own
 * bytes, and runs a body on a pthread whose stack size is rounded up to whole pages. Start records
 * the body, id, stack size and started flag before pthread_create, so Entry can copy the id into
 * the new thread's thread-local slot before the body runs. Join waits for the thread and drops the
 * body. A thread that Thread did not start gets its id on its first CurrentThreadId call.
 */
#include "platform/system/thread.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <new>

namespace plat {

namespace {

std::atomic<uint32_t> g_nLastId{0};
// 0 means this thread has no id yet.
thread_local uint32_t t_nId = 0;

// Ids are never 0 or 0xFFFFFFFF: locks use -1 for "nobody".
uint32_t NextId() {
  for (;;) {
    // fetch_add returns the previous value, so this is the new one; after a wrap, 0xFFFFFFFE gives
    // 0xFFFFFFFF (rejected), then 0 (rejected), then 1.
    const uint32_t id = g_nLastId.fetch_add(1) + 1;
    if (id != 0 && id != 0xFFFFFFFFu) return id;
  }
}

// The storage holds a mutex made there by placement new, and launder gives a pointer usable as
// that object.
pthread_mutex_t* Native(unsigned char* storage) { return std::launder(reinterpret_cast<pthread_mutex_t*>(storage)); }

}  // namespace

uint32_t CurrentThreadId() {
  if (t_nId == 0) t_nId = NextId();
  return t_nId;
}

RecursiveMutex::RecursiveMutex() {
  static_assert(sizeof(pthread_mutex_t) <= sizeof(m_Native) && alignof(pthread_mutex_t) <= 8);
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  // The mutex object is created in the storage before pthread initialises it.
  pthread_mutex_init(new (m_Native) pthread_mutex_t, &attr);
  pthread_mutexattr_destroy(&attr);
}

RecursiveMutex::~RecursiveMutex() { pthread_mutex_destroy(Native(m_Native)); }

void RecursiveMutex::Lock() { pthread_mutex_lock(Native(m_Native)); }

void RecursiveMutex::Unlock() { pthread_mutex_unlock(Native(m_Native)); }

Thread::~Thread() { Join(); }

bool Thread::Start(std::function<void()> body, size_t stackBytes) {
  if (m_bStarted || !body) return false;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  size_t stack = std::max<size_t>(stackBytes, PTHREAD_STACK_MIN);
  // Rounded up to whole pages: with 4096-byte pages, a request of 100000 becomes 102400.
  stack = (stack + page - 1) / page * page;

  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  const bool sized = pthread_attr_setstacksize(&attr, stack) == 0;
  // Everything the body may ask for is in place before it can run; only the
  // handle comes later, and only the joining thread reads it.
  m_Body = std::move(body);
  m_nId = NextId();
  m_nStack = stack;
  m_bStarted = true;
  pthread_t handle;
  // The new thread receives this object's address, which the destructor keeps valid by joining.
  const bool ok = sized && pthread_create(&handle, &attr, &Thread::Entry, this) == 0;
  pthread_attr_destroy(&attr);
  // Everything set above is undone, so Start may be called again.
  if (!ok) {
    m_Body = nullptr;
    m_nId = 0;
    m_nStack = 0;
    m_bStarted = false;
    return false;
  }
  static_assert(sizeof(pthread_t) <= sizeof(m_hThread));
  m_hThread = static_cast<unsigned long>(handle);
  return true;
}

void Thread::Join() {
  if (!m_bStarted) return;
  pthread_join(static_cast<pthread_t>(m_hThread), nullptr);
  m_bStarted = false;
  m_Body = nullptr;
}

void* Thread::Entry(void* self) {
  auto* thread = static_cast<Thread*>(self);
  // Inside the body, CurrentThreadId then equals Id().
  t_nId = thread->m_nId;
  thread->m_Body();
  return nullptr;
}

}  // namespace plat
