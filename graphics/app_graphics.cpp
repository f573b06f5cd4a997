/*
 * Keeps the first CAppGraphics constructed as the shared instance; AppGraphics builds a
 * function-local default one, which registers itself, when none exists.
 */
#include "graphics/app_graphics.h"

namespace {
CAppGraphics* s_pApp = nullptr;

struct StandIn : CAppGraphics {};
}  // namespace

CAppGraphics::CAppGraphics() {
  if (s_pApp == nullptr) s_pApp = this;
}

CAppGraphics::~CAppGraphics() {
  if (s_pApp == this) s_pApp = nullptr;
}

CAppGraphics& AppGraphics() {
  if (s_pApp == nullptr) {
    static StandIn s_StandIn;
  }
  return *s_pApp;
}
