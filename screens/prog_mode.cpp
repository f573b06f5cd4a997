#include "screens/prog_mode.h"

#include "frame/key_manager.h"
#include "frame/win_hook_list.h"
#include "graphics/screen/screen_coords.h"
#include "graphics/screen/virtual_screen.h"
#include "graphics/screen/window_present.h"
#include "graphics/picture/buffer.h"
#include "graphics/picture/screen_scissor.h"
#include "platform/platform.h"
#include "scenario/core_state.h"
#include "scenario/sound/sound_fade.h"
#include "scenario/message/track_cursor.h"
#include "screens/mode_font.h"
#include "screens/mode_pictures.h"
#include "screens/mode_voice.h"

namespace {

// A screen at rest wakes for input, posted messages and handed-over frames;
// this bounds the rest should a wake-up ever be missed.
constexpr uint32_t kRestMs = 100;
// A pass longer than this sleeps 0 ms, not 1.
constexpr uint32_t kLongPassMs = 33;

}  // namespace

LRESULT IProgMode::OnMessage(HWND, uint32_t msg, WPARAM, LPARAM) {
  switch (msg) {
    case WM_PAINT:
      // The platform's paint carries no rectangle: the whole client area is
      // to be painted.
      Paint(0, 0, kVsWidth, kVsHeight, 0, 0, nullptr);
      PaintBorders(nullptr);
      break;
    case WM_CLOSE:
      m_nResult = kModeNotRun;
      m_bRunning = 0;
      m_bCloseRequested = 1;
      break;
    case WM_DESTROY:
      // The window went without a close (the system ended the program):
      // nothing is left to show the screen on.
      m_nResult = kModeNotRun;
      m_bRunning = 0;
      break;
    default:
      break;
  }
  return 0;
}

int IProgMode::Run() {
  // A screen over the game draws and restores the picture its own way: the
  // game's next redraw is whole.
  NoteScreensRewritten();
  m_ptMouse = POINT{};
  Init();
  const int result = Loop();
  NoteScreensRewritten();
  return result;
}

void IProgMode::Paint(int x, int y, int width, int height, int sx, int sy, HDC dc) {
  if (m_nResult == kModeNotRun) return;
  PutOnWindow(x, y, width, height, sx, sy, dc);
}

void IProgMode::PutOnWindow(int x, int y, int width, int height, int sx, int sy, HDC dc) {
  CLockHolder lock(&m_csPaint);
  if (width > 0 && height > 0) BlitToWindow(sx, sy, x, y, width, height, dc);
  PresentStretched(nullptr, nullptr);
}

int IProgMode::Loop() {
  if (!PumpMessage()) return m_nResult;
  bool busy;
  do {
    const POINT seen = m_ptMouse;
    Update();
    SoundFadeTick();
    busy = DispatchInput() || AnyFadeRunning();
    // A cursor that moved during the pass is shown at once, not at the next event.
    busy = busy || m_ptMouse.x != seen.x || m_ptMouse.y != seen.y;
    if (m_bPresentEachFrame) PresentStretched(nullptr, nullptr);
  } while (PumpMessage(busy ? 0 : kRestMs));
  return m_nResult;
}

bool IProgMode::DispatchInput() {
  struct Row {
    uint32_t code;
    void (IProgMode::*handler)();
  };
  static constexpr Row kRows[] = {
      {KEY_DECIDE, &IProgMode::OnDecide}, {KEY_CANCEL, &IProgMode::OnCancel}, {KEY_UP, &IProgMode::OnUp},
      {KEY_DOWN, &IProgMode::OnDown},     {KEY_LEFT, &IProgMode::OnLeft},     {KEY_RIGHT, &IProgMode::OnRight},
      {KEY_CTRL, &IProgMode::OnCtrl},
  };
  for (const Row& row : kRows) {
    if (!IsDown(row.code)) continue;
    (this->*row.handler)();
    return true;
  }
  return false;
}

void IProgMode::Init() {}
void IProgMode::Update() {}
void IProgMode::OnDecide() {}
void IProgMode::OnCancel() {}
void IProgMode::OnUp() {}
void IProgMode::OnDown() {}
void IProgMode::OnLeft() {}
void IProgMode::OnRight() {}
void IProgMode::OnCtrl() {}

int IProgMode::PumpMessage(uint32_t restMs) {
  plat::IPlatform& p = plat::Get();
  const bool active = p.GetActiveWindow() != nullptr;
  const bool longPass = p.Now() - m_dwLastFrameTick > kLongPassMs;
  // The rest comes before the message is taken, so that the input the wait
  // ends on is looked at before the screen rests again.
  const bool rest = restMs > 0 && active && !longPass;
  if (rest) p.WaitForEvents(restMs);
  plat::Message msg;
  if (p.PeekMessage(&msg)) p.DispatchMessage(msg);
  // A move and a click delivered together: the hover of the coming pass and
  // its click both look at where the cursor is now, not where it was when
  // the previous pass read it.
  if (m_pKeyMgr) {
    m_pKeyMgr->ReadCursor(&m_ptClient);
    FollowCursor();
  }
  int x = 0, y = 0;
  MsgTrackCursor(m_hMainWnd, &x, &y);
  if (!active)
    p.Sleep(30);
  else if (!rest)
    p.Sleep(longPass ? 0 : 1);
  m_dwLastFrameTick = p.Now();
  return m_bRunning;
}

void IProgMode::Attach(const ModeContext& ctx) {
  m_hMainWnd = ctx.hWnd;
  m_pKeyMgr = ctx.pKeys;
  m_pHookList = ctx.pHooks;
  m_ScreenDesc = ctx.nPictures > 0 && ctx.pPictures ? ctx.pPictures[0] : ScreenDesc{};
  if (m_pHookList) m_pHookList->Add(this);
}

bool IProgMode::IsDown(uint32_t code) {
  if (!m_pKeyMgr) return false;
  const bool down = m_pKeyMgr->IsPressed(code, &m_ptClient) != 0;
  FollowCursor();
  return down;
}

void IProgMode::FollowCursor() {
  // The key manager answers in window coordinates; the screens hit-test
  // picture coordinates, so the two are kept apart.
  m_ptMouse = m_ptClient;
  ClientToGame(&m_ptMouse);
}

int IProgMode::WaitDecideRelease(uint32_t code) {
  // A screen that has just ended still waits, so that the press does not
  // reach what comes after it; only the window's going ends that wait.
  const bool ended = m_bRunning == 0;
  while (IsDown(code))
    if (!PumpMessage(kRestMs) && (!ended || m_bCloseRequested || m_nResult == kModeNotRun)) break;
  return m_bRunning;
}

void IProgMode::PaintWhole() { Paint(0, 0, kVsWidth, kVsHeight, 0, 0, nullptr); }
void IProgMode::PaintGivenBack() { PutOnWindow(0, 0, kVsWidth, kVsHeight, 0, 0, nullptr); }

CInStepPause::CInStepPause() {
  if (CCoreState* core = CoreState()) {
    m_nSaved = core->m_bInStep;
    core->m_bInStep = 0;
  }
}

CInStepPause::~CInStepPause() {
  if (CCoreState* core = CoreState()) core->m_bInStep = m_nSaved;
}

void IProgMode::RunOverClean(const CBuffer& clean, CBuffer* shown, CModeFont* font, CWorkPictures* work) {
  CInStepPause inStep;
  font->Select(m_ScreenDesc.hDC, RendererFontWith(u8"ＭＳ ゴシック", 16));
  if (!clean.IsEmpty()) CopyWhole(clean, shown);
  PaintWhole();
  Run();
  StopVoiceChannel();
  font->Restore();
  work->Release();
}
