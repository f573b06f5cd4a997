// The modal screen runners, the yes/no box and the return to the title. The
// screens are not built yet: every runner answers that its screen did not
// run, and the return to the title asks nothing and does nothing.
#include <cstdio>

#include "app/core_calls_fill.h"
#include "app/qel_base.h"
#include "frame/menu.h"
#include "platform/platform.h"
#include "scenario/core_calls.h"
#include "scenario/variable_commands.h"
#include "sound/avi_play.h"

namespace {

CQelBase* s_pCore = nullptr;

}  // namespace

void CQelBase::StartUp() {
  if (m_bQuit) return;
  m_bModeRunning = 0;
  plat::Get().EnableMenuItem(m_hWnd, IDM_BACK_TO_TITLE, true);
}

int CQelBase::RunSaveMode() { return 0; }
int CQelBase::RunLoadMode() { return 0; }
void CQelBase::RunCGMode() {}
void CQelBase::RunHMode() {}
void CQelBase::RunBGMMode() {}
void CQelBase::RunEndMode() {}
int CQelBase::RunConfigMode() { return 0; }
void CQelBase::RunMovieMode(const char*, int, int) {}
int CQelBase::RunMsgBox(int) { return kModeNotRun; }
void CQelBase::BackToTitle(HWND) {}

void CQelBase::SetMode01Var() {
  char text[32];
  std::snprintf(text, sizeof text, "(%%Mode01, %d)", m_nMode01);
  SetGlobalVar(text + 1);
}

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
  c.WriteExportFile = [](const char* fileName, const void* data, size_t size) {
    return s_pCore->WriteExportFile(fileName, data, size);
  };
}

void ForgetCoreCalls(CQelBase* core) {
  if (s_pCore != core) return;
  s_pCore = nullptr;
  g_CoreCalls = CCoreCalls{};
}
