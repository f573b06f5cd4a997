// The modal screen runners, the yes/no box and the start-up screens.
#include <cstdio>

#include "app/core_calls_fill.h"
#include "app/qel_base.h"
#include "frame/menu.h"
#include "frame/win_hook_list.h"
#include "graphics/picture/buffer.h"
#include "graphics/screen/screen_mode.h"
#include "graphics/screen/virtual_screen.h"
#include "platform/platform.h"
#include "scenario/core_calls.h"
#include "scenario/script/variable_commands.h"
#include "sound/avi_play.h"

namespace {

// The core that every filled call reaches. FillCoreCalls sets it, and ForgetCoreCalls clears it
// only for that same core.
CQelBase* s_pCore = nullptr;

// The menu bar is redrawn after each change so the item's new state shows at once.
void EnableItem(HWND window, uint32_t id, bool enabled) {
  plat::IPlatform& p = plat::Get();
  p.EnableMenuItem(window, id, enabled);
  p.DrawMenuBar(window);
}

ScreenDesc Describe(const BITMAPINFOHEADER& header, HDC dc, void* bits) {
  return ScreenDesc{dc, bits, header.biWidth, header.biHeight, header.biBitCount};
}

}  // namespace

// Missing pictures get an empty description. The clean picture is added only on request, and the
// count returned (2 or 3) becomes the context's picture count.
int CQelBase::DescribePictures(ScreenDesc out[3], bool withClean) const {
  out[0] = g_pVsFront ? Describe(g_pVsFront->m_Header, g_pVsFront->m_hDC, g_pVsFront->m_pBits) : ScreenDesc{};
  out[1] = m_pBackBuffer ? Describe(m_pBackBuffer->m_Header, m_pBackBuffer->m_hDC, m_pBackBuffer->m_pBits)
                         : ScreenDesc{};
  if (!withClean) return 2;
  out[2] = g_pVsClean ? Describe(g_pVsClean->m_Header, g_pVsClean->m_hDC, g_pVsClean->m_pBits) : ScreenDesc{};
  return 3;
}

// The screen's hook is removed before any close is posted, so the close is handled only after the
// screen is out of the list.
void CQelBase::UnhookScreen(IProgMode& screen) {
  if (m_pHookList) m_pHookList->Remove(&screen);
  // The close was confirmed while the screen ran: the program ends once it is gone.
  if (screen.m_bCloseRequested) plat::Get().PostMessage(m_hWnd, WM_CLOSE, 0, 0);
}

// This marks the core busy and greys out back-to-title but does not undo either; RunScreen pairs
// it with ClearBusyMark, while StartUp skips that when quitting.
int CQelBase::RunMarked(IProgMode& screen, bool withClean, const std::function<int(const ModeContext&)>& execute) {
  m_bModeRunning = 1;
  EnableItem(m_hWnd, IDM_BACK_TO_TITLE, false);
  ScreenDesc pictures[3];
  // The pictures array lives on this frame, so the context is valid only during execute.
  const ModeContext ctx{m_pHookList, m_hWnd, m_pKeyManager, pictures, DescribePictures(pictures, withClean)};
  screen.m_pBlendTable = &m_AlphaTables;
  const int result = execute(ctx);
  UnhookScreen(screen);
  return result;
}

void CQelBase::ClearBusyMark() {
  m_bModeRunning = 0;
  EnableItem(m_hWnd, IDM_BACK_TO_TITLE, true);
}

int CQelBase::RunScreen(IProgMode& screen, bool withClean, const std::function<int(const ModeContext&)>& execute) {
  const int result = RunMarked(screen, withClean, execute);
  ClearBusyMark();
  return result;
}

void CQelBase::StartUp() {
  LoadNamePictures();
  // The logo's runner attaches it itself.
  RunMarked(m_Logo, false, [this](const ModeContext& ctx) {
    if (m_Logo.m_bCloseRequested) return kModeNotRun;
    m_Logo.Attach(ctx);
    return m_Logo.Execute(ctx);
  });
  // A program that ends during the logo stays busy: nothing paints or
  // returns to the title on its way out.
  if (!m_bQuit) ClearBusyMark();
}

int CQelBase::RunSaveMode() {
  if (m_bSaveEnabled != 1) return 0;
  // Once saving is enabled this reports 1 whatever the screen returned; OnSaveKey relies on that
  // to move the cursor to the first choice.
  RunScreen(m_SaveMode, false, [this](const ModeContext& ctx) { return m_SaveMode.Execute(ctx, 0); });
  return 1;
}

// A screen that could not start (-1) loaded nothing.
int CQelBase::RunLoadMode() {
  if (m_bLoadEnabled != 1) return 0;
  // Comparing with zero folds both a screen that could not start (-1) and a screen that loaded
  // nothing (0) into 0.
  return RunScreen(m_SaveMode, true, [this](const ModeContext& ctx) { return m_SaveMode.Execute(ctx, 1); }) > 0;
}

void CQelBase::RunCGMode() {
  // This is the same 33 ms as the main loop's tick.
  m_CGMode.m_dwScrollFrameMs = 33;
  RunScreen(m_CGMode, true, [this](const ModeContext& ctx) { return m_CGMode.Execute(ctx); });
}

void CQelBase::RunHMode() {
  RunScreen(m_HMode, true, [this](const ModeContext& ctx) { return m_HMode.Execute(ctx); });
}

void CQelBase::RunBGMMode() {
  RunScreen(m_BGMMode, true, [this](const ModeContext& ctx) { return m_BGMMode.Execute(ctx); });
}

void CQelBase::RunEndMode() {
  RunScreen(m_EndMode, false, [this](const ModeContext& ctx) { return m_EndMode.Execute(ctx); });
}

// Kept settings only: a screen that could not start kept nothing.
int CQelBase::RunConfigMode() {
  m_ConfigMode.m_pMoviePlayer = &m_MovieMode.Player();
  return RunScreen(m_ConfigMode, true, [this](const ModeContext& ctx) { return m_ConfigMode.Execute(ctx); }) > 0;
}

void CQelBase::RunMovieMode(const char* path, int x, int y) {
  // The lambda captures by reference, so path need only stay valid for this call.
  RunScreen(m_MovieMode, false, [&](const ModeContext& ctx) { return m_MovieMode.Execute(ctx, path, x, y); });
}

int CQelBase::RunMsgBox(int kind) {
  // A second box while one is open is refused with 2, and no menu state is touched.
  if (m_bMsgBoxRunning) return 2;
  m_bMsgBoxRunning = 1;
  SetMsgBoxMenuState(0);
  // The question comes above an open comment box, which keeps its text.
  m_SaveMode.HideEditForQuestion();
  ScreenDesc pictures[3];
  DescribePictures(pictures, false);
  // Only the front picture is passed (count 1), although two were described.
  const ModeContext ctx{m_pHookList, m_hWnd, m_pKeyManager, pictures, 1};
  m_MsgMode.m_pBlendTable = &m_AlphaTables;
  const int answer = m_MsgMode.Execute(ctx, kind, &m_MovieMode);
  UnhookScreen(m_MsgMode);
  m_SaveMode.ShowEditAfterQuestion();
  SetMsgBoxMenuState(1);
  m_bMsgBoxRunning = 0;
  return answer;
}

// On entry, the busy flag is saved and both menu items are greyed out. On leaving, the flag is
// restored, and back-to-title comes back only if no screen was running; for example, a box opened
// from inside the save screen restores busy 1 and keeps the item off.
void CQelBase::SetMsgBoxMenuState(int leaving) {
  if (leaving == 0) {
    m_nMsgBoxMenuSaved = m_bModeRunning;
    m_bModeRunning = 1;
    EnableItem(m_hWnd, IDM_BACK_TO_TITLE, false);
    EnableItem(m_hWnd, IDM_QUIT, false);
    return;
  }
  m_bModeRunning = m_nMsgBoxMenuSaved;
  EnableItem(m_hWnd, IDM_BACK_TO_TITLE, m_bModeRunning == 0);
  // A locked title overrides the enable just above it.
  if (m_bTitleLocked == 1) EnableItem(m_hWnd, IDM_BACK_TO_TITLE, false);
  EnableItem(m_hWnd, IDM_QUIT, true);
}


void CQelBase::SetMode01Var() {
  char text[32];
  // With m_nMode01 = 5 this formats "(%Mode01, 5)"; text + 1 skips the opening parenthesis, so
  // SetGlobalVar receives "%Mode01, 5)".
  std::snprintf(text, sizeof text, "(%%Mode01, %d)", m_nMode01);
  SetGlobalVar(text + 1);
}

// The lambdas capture nothing and reach the core only through s_pCore, so this must run before the
// script uses any call. Only the comment-box switch checks for a null core.
void FillCoreCalls(CQelBase* core) {
  s_pCore = core;
  CCoreCalls& c = g_CoreCalls;
  c.RunSaveMode = [] { return s_pCore->RunSaveMode(); };
  c.RunLoadMode = [] { return s_pCore->RunLoadMode(); };
  c.RunCGMode = [] { s_pCore->RunCGMode(); };
  c.RunHMode = [] { s_pCore->RunHMode(); };
  c.RunBGMMode = [] { s_pCore->RunBGMMode(); };
  c.RunEndMode = [] { s_pCore->RunEndMode(); };
  c.RunConfigMode = [] { return s_pCore->RunConfigMode(); };
  c.RunMovieMode = [](const char* path, int x, int y) { s_pCore->RunMovieMode(path, x, y); };
  c.RunMsgBox = [](int kind) { return s_pCore->RunMsgBox(kind); };
  c.QuickSave = [] { s_pCore->QuickSave(); };
  c.QuickLoad = [] { return s_pCore->QuickLoad(); };
  c.BackToTitle = [] { s_pCore->BackToTitle(s_pCore->m_hWnd); };
  c.SetMode01Var = [] { s_pCore->SetMode01Var(); };
  c.AviPlay = [](const char* path) { return AviPlay(path); };
  c.AviStop = [] { return AviStop(); };
  SetSaveCommentBoxSwitch([](int index) {
    if (s_pCore) s_pCore->m_SaveMode.SwitchEdit(index);
  });
  c.WriteExportFile = [](const char* fileName, const void* data, size_t size) {
    return s_pCore->WriteExportFile(fileName, data, size);
  };
}

void ForgetCoreCalls(CQelBase* core) {
  // A core that was never filled leaves the calls in place; the filled core resets every call to
  // its default state.
  if (s_pCore != core) return;
  s_pCore = nullptr;
  g_CoreCalls = CCoreCalls{};
  SetSaveCommentBoxSwitch(nullptr);
}
