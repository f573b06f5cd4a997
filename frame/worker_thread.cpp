#include "frame/worker_thread.h"

CThread::~CThread() { Stop(); }

int CThread::Start() {
  if (m_pThread) return 1;
  m_pStopEvent = plat::Get().CreateEvent(true, false);
  if (!m_pStopEvent) return 1;
  m_pStopEvent->Reset();
  // The handle is kept before the body starts, so the body may ask for its
  // id or whether it runs at once.
  m_pThread = std::make_unique<plat::Thread>();
  if (!m_pThread->Start([this] { ThreadProc(this); }, kStackSize)) {
    m_pThread.reset();
    m_pStopEvent.reset();
    return 1;
  }
  return 0;
}

void CThread::Stop() {
  if (m_pStopEvent && m_pThread) {
    m_pStopEvent->Set();
    m_pThread->Join();
    m_pThread.reset();
  }
  m_pStopEvent.reset();
}

bool CThread::WaitForStop(uint32_t timeoutMs) {
  return m_pStopEvent && m_pStopEvent->Wait(timeoutMs);
}

void CThread::ThreadProc(CThread* self) { self->m_nExitCode = self->Run(); }
