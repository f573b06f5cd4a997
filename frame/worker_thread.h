// A worker thread with a manual-reset stop event and a 2 MiB stack. The derived
// class supplies Run, which loops until the stop event is signalled, testing it
// with a time-out that serves as its period.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "frame/critical_section.h"
#include "platform/platform.h"
#include "platform/system/thread.h"

class IThread {
 public:
  virtual ~IThread() = default;
  virtual int Start() = 0;
  virtual void Stop() = 0;
  virtual int Run() = 0;
};

class CThread : public IThread {
 public:
  static constexpr size_t kStackSize = 0x200000;

  CThread() = default;
  // Derived classes stop their thread in their own destructor; stopping here
  // as well only guards against a forgotten Stop blocking the join for ever.
  ~CThread() override;
  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;

  // 0 started, 1 failed (also while the thread is still running).
  int Start() override;
  // Signals the stop event and waits for the body to return; does nothing
  // when the thread is not running.
  void Stop() override;

  bool IsRunning() const { return m_pThread != nullptr; }
  // The running thread's id (the thread keeps it), 0 when none runs.
  uint32_t ThreadId() const { return m_pThread ? m_pThread->Id() : 0; }
  int ExitCode() const { return m_nExitCode; }

 protected:
  // True once the stop event is signalled; waits at most timeoutMs for it.
  bool WaitForStop(uint32_t timeoutMs);
  // For a body that waits on the stop event together with events of its own.
  plat::IEvent* StopEvent() const { return m_pStopEvent.get(); }

  CCriticalSection m_Lock;  // for the derived class's own data

 private:
  static void ThreadProc(CThread* self);

  std::unique_ptr<plat::Thread> m_pThread;
  std::unique_ptr<plat::IEvent> m_pStopEvent;
  int m_nExitCode = 0;
};
