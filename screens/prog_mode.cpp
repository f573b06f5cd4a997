#include "screens/prog_mode.h"

// The screen loop, its hook and its paint path come with the first screen;
// until then a screen never runs.
LRESULT IProgMode::OnMessage(HWND, uint32_t, WPARAM, LPARAM) { return 0; }

int IProgMode::Run() {
  m_ptMouse = POINT{};
  Init();
  return Loop();
}

void IProgMode::Paint(int, int, int, int, int, int, HDC) {}
int IProgMode::Loop() { return m_nResult; }
void IProgMode::Init() {}
void IProgMode::Update() {}
void IProgMode::OnDecide() {}
void IProgMode::OnCancel() {}
void IProgMode::OnUp() {}
void IProgMode::OnDown() {}
void IProgMode::OnLeft() {}
void IProgMode::OnRight() {}
void IProgMode::OnCtrl() {}
int IProgMode::PumpMessage() { return m_bRunning; }
