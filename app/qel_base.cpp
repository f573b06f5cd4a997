#include "app/qel_base.h"

#include <cstring>
#include <new>
#include <string>

#include "app/app_base.h"
#include "app/core_calls_fill.h"
#include "frame/error_box.h"
#include "frame/key_manager.h"
#include "frame/sjis_text.h"
#include "frame/window.h"
#include "graphics/picture/buffer.h"
#include "platform/files/file.h"
#include "platform/platform.h"
#include "platform/system/system.h"
#include "scenario/saved/settings.h"

namespace {

// The archive globals point into the core; none may outlive it.
void ForgetArchive(CArc** global, CArc* mine) {
  if (*global == mine) *global = nullptr;
}

}  // namespace

CQelBase::CQelBase() {
  BuildAlphaMulTable(&m_AlphaTables);
}

// A core deleted without Run (a start-up that stopped, a test) still shuts
// the engine down once.
CQelBase::~CQelBase() {
  if (m_bEngineUp) Release();
  m_Filter.Free();
  m_Fall.Free();
  ForgetCoreCalls(this);
  ForgetArchive(&g_pGrpArc, &m_arcGrp);
  ForgetArchive(&g_pScrArc, &m_arcScr);
  ForgetArchive(&g_pCvArc, &m_arcCv);
  ForgetArchive(&g_pBgmArc, &m_arcBgm);
  ForgetArchive(&g_pSeArc, &m_arcSe);
}

int CQelBase::StartupFailed(const char8_t* message) {
  ShowError(SjisText(message).c_str());
  Release();
  return 0;
}

int CQelBase::Init(CKeyManager* keyManager, CWindow* window) {
  m_pKeyManager = keyManager;
  m_hWnd = window->Handle();
  m_pHookList = &window->Hooks();

  CheckOsVersion();
  if (!m_bWinNT)
    ShowError(SjisText(u8"本製品はWindows 2000/Xp/Vista/7対応となっています。\n"
                       u8"上記以外のＯＳに関しましてはサポート対象外になりますのであらかじめ御了承ください。")
                  .c_str());

  // The installation: this program in the game folder, unless the
  // configuration names another copy.
  if (!TakeProgramPath()) return 0;
  ReadInstallConfig();
  m_bRedirect = IsInstalledCopy() ? 0 : 1;
  if (m_bRedirect) return 0;
  LocateVoiceArchive();

  EnsureSaveFolder(nullptr);
  m_SaveMode.CreateEdits(m_hWnd);

  if (!InitSettings(window)) return 0;
  if (!InitEngine(m_szVoiceArcPath, m_bFullInstall)) return 0;
  m_MovieMode.InitPlayer();

  m_pBackBuffer = new (std::nothrow) CBuffer;
  if (!m_pBackBuffer || g_App.Fails(CAppBase::kStepCoreBackBuffer) ||
      m_pBackBuffer->Create(CBuffer::kModeDIB, 1024, 600, &g_App.m_bUseMmx) != CBuffer::kCreateOk)
    return StartupFailed(u8"各モードのセカンダリサーフェース生成に失敗しました");

  m_pKeyManager->m_Mouse.m_bSmoothCursor = g_bSmoothCursor;
  m_nMode01 = 1;
  SetMode01Var();
  m_Fall.Init(&g_bEffectsOff);
  m_Filter.SetEffectsOff(&g_bEffectsOff);
  FillCoreCalls(this);
  m_bQuit = 0;
  return 1;
}

void CQelBase::Release() {
  if (m_bEngineUp) ShutdownEngine();
  m_bEngineUp = false;
  m_Fall.Free();
  m_Filter.Free();
  if (m_pBackBuffer) {
    m_pBackBuffer->Destroy();
    delete m_pBackBuffer;
    m_pBackBuffer = nullptr;
  }
}

// Linux counts as the family the game supports.
void CQelBase::CheckOsVersion() { m_bWinNT = 1; }

int CQelBase::EnsureSaveFolder(const char* sub) {
  std::string path = plat::ProgramFolder() + "save";
  if (sub) path += std::string("/") + sub;
  if (plat::IsDirectory(plat::ResolvePath(path)) || plat::MakeDir(plat::ResolvePath(path))) {
    plat::RemoveInterruptedWrites(path);  // what a kill left, the program being the only writer
    return 1;
  }
  ShowError((SjisText(u8"指定のフォルダ ") + path + SjisText(u8" が作成できません。")).c_str());
  return 0;
}
