/*
 * Holds a platform event that may be null: Set and Reset then do nothing and Wait returns false.
 */
#include "frame/event.h"

#include <vector>

CEvent::CEvent(bool manualReset, bool initialState)
    : m_pEvent(plat::Get().CreateEvent(manualReset, initialState)) {}

void CEvent::Set() {
  if (m_pEvent) m_pEvent->Set();
}

void CEvent::Reset() {
  if (m_pEvent) m_pEvent->Reset();
}

bool CEvent::Wait(uint32_t timeoutMs) { return m_pEvent && m_pEvent->Wait(timeoutMs); }

int CEvent::WaitAny(CEvent* const* events, int count, uint32_t timeoutMs) {
  std::vector<plat::IEvent*> handles;
  for (int i = 0; i < count; ++i) {
    // A missing or invalid event makes the whole wait return a time-out without waiting.
    if (events[i] == nullptr || !events[i]->IsValid()) return plat::kWaitTimeout;
    handles.push_back(events[i]->Handle());
  }
  return plat::Get().WaitAny(handles.data(), count, timeoutMs);
}
