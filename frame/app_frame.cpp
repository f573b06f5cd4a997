#include "frame/app_frame.h"

#include "frame/message_pump.h"
#include "platform/platform.h"

namespace {
CAppFrame* s_pApp = nullptr;

struct StandIn : CAppFrame {};
}  // namespace

CAppFrame::CAppFrame() {
  if (s_pApp == nullptr) s_pApp = this;
}

CAppFrame::~CAppFrame() {
  if (s_pApp == this) s_pApp = nullptr;
}

uint32_t CAppFrame::Now() const { return plat::Get().Now(); }

int CAppFrame::PumpOnce() {
  PumpOneMessage(&m_dwLastPump);
  // The pump keeps running until the state reaches 4, the destroyed window.
  return m_nState == 4 ? 0 : 1;
}

CAppFrame& AppFrame() {
  if (s_pApp == nullptr) {
    static StandIn s_StandIn;
  }
  return *s_pApp;
}
