// The engine's event: auto- or manual-reset, waits with time-outs that follow
// the program's clock.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/platform.h"

class CEvent {
 public:
  CEvent(bool manualReset, bool initialState);
  CEvent(const CEvent&) = delete;
  CEvent& operator=(const CEvent&) = delete;

  // False when the platform could not make the event; every call is then harmless.
  bool IsValid() const { return m_pEvent != nullptr; }
  void Set();
  void Reset();
  // True when signalled within the time-out (plat::kInfinite waits for ever).
  bool Wait(uint32_t timeoutMs);
  plat::IEvent* Handle() const { return m_pEvent.get(); }

  // Index of the first signalled event, or plat::kWaitTimeout.
  static int WaitAny(CEvent* const* events, int count, uint32_t timeoutMs);

 private:
  std::unique_ptr<plat::IEvent> m_pEvent;
};
