#include "frame/app_frame.h"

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

CAppFrame& AppFrame() {
  if (s_pApp == nullptr) {
    static StandIn s_StandIn;
  }
  return *s_pApp;
}
