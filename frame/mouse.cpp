#include "frame/mouse.h"

#include <algorithm>
#include <cstdint>

#include "frame/app_frame.h"
#include "platform/platform.h"

namespace {

// Moves one coordinate a step toward its target; a step under one pixel snaps.
void StepToward(int* current, int target) {
  const float step = static_cast<float>(static_cast<double>(target) - *current) * CMouse::kGlideFactor;
  if (step > -1.0f && step < 1.0f) {
    *current = target;
  } else {
    *current += static_cast<int>(step);
  }
}

}  // namespace

// The application is looked up here, on the making thread, so the cursor
// thread never races the first lookup.
CMouse::CMouse() : m_pApp(&AppFrame()) {}

CMouse::~CMouse() { Stop(); }

int CMouse::Run() {
  while (!WaitForStop(GlideStep())) {
  }
  return 0;
}

void CMouse::SetWindow(HWND hwnd) {
  CLockHolder hold(&m_Lock);
  m_hWnd = hwnd;
}

void CMouse::StartGlide(POINT target) {
  plat::IPlatform& p = plat::Get();
  if (!m_bSmoothCursor || p.GetActiveWindow() == nullptr) return;
  // Under the lock, so the thread never steps from a half-written target.
  CLockHolder hold(&m_Lock);
  POINT start;
  if (!p.GetCursorPos(&start) || !p.ScreenToClient(m_hWnd, &start)) return;
  // Cursor positions travel in 16 bits; held there, a far target still
  // leaves room to add the window's place.
  m_nTargetX = std::clamp<int>(target.x, INT16_MIN, INT16_MAX);
  m_nTargetY = std::clamp<int>(target.y, INT16_MIN, INT16_MAX);
  m_nCurrentX = start.x;
  m_nCurrentY = start.y;
  m_bGliding = 1;
}

uint32_t CMouse::GlideStep() {
  CLockHolder hold(&m_Lock);
  const uint32_t t0 = m_pApp->Now();
  if (m_bGliding) {
    plat::IPlatform& p = plat::Get();
    if (p.GetActiveWindow() == nullptr) {
      // The player's cursor is theirs while the program is in the background;
      // coming back does not resume the glide.
      m_bGliding = 0;
    } else {
      StepToward(&m_nCurrentX, m_nTargetX);
      StepToward(&m_nCurrentY, m_nTargetY);
      if (m_nCurrentX == m_nTargetX && m_nCurrentY == m_nTargetY) m_bGliding = 0;
      POINT screen{m_nCurrentX, m_nCurrentY};
      if (p.ClientToScreen(m_hWnd, &screen)) p.SetCursorPos(screen.x, screen.y);
    }
  }
  const uint32_t spent = std::min<uint32_t>(m_pApp->Now() - t0, kPeriodMs);
  return std::max<uint32_t>(kPeriodMs - spent, 1);
}

bool CMouse::IsGliding() {
  CLockHolder hold(&m_Lock);
  return m_bGliding != 0;
}
