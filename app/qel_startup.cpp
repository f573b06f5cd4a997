// The engine's settings, start-up and shutdown, in the order the core takes them.
#include <cstdlib>
#include <cstring>

#include "app/app_base.h"
#include "app/game_archive.h"
#include "app/qel_base.h"
#include "frame/error_box.h"
#include "frame/menu.h"
#include "frame/sjis_text.h"
#include "frame/window.h"
#include "graphics/picture/alpha_table.h"
#include "graphics/image/bitmap_loaders.h"
#include "graphics/screen/direct_draw.h"
#include "graphics/text/font_list.h"
#include "graphics/image/image_buffer.h"
#include "graphics/screen/screen_mode.h"
#include "graphics/screen/virtual_screen.h"
#include "platform/platform.h"
#include "platform/system.h"
#include "scenario/backlog/backlog_list.h"
#include "scenario/commands/command_table.h"
#include "scenario/scene/engine_records.h"
#include "scenario/scene/gauge.h"
#include "scenario/saved/global_vars.h"
#include "scenario/script/macro_call.h"
#include "scenario/window/message_window.h"
#include "scenario/window/msg_window_table.h"
#include "scenario/message/msg_system.h"
#include "scenario/script/named_constants.h"
#include "scenario/saved/read_marks.h"
#include "scenario/scene/scene_calls_fill.h"
#include "scenario/script/script_context.h"
#include "scenario/script/script_file.h"
#include "scenario/script/script_position.h"
#include "scenario/saved/settings.h"
#include "scenario/sound/sound_calls_fill.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/scene/sprite_table.h"
#include "scenario/message/wait_buttons.h"
#include "scenario/saved/system_data.h"
#include "scenario/message/text_mode.h"
#include "scenario/commands/window_title.h"
#include "sound/avi_play.h"
#include "sound/sound.h"

namespace {

// The 256 rows of the sprite drawing's table, as one block.
bool MakeAlphaRows() {
  auto* block = static_cast<uint8_t*>(std::calloc(256, 256));
  if (!block) return false;
  for (int a = 0; a < 256; ++a) g_apAlphaTable[a] = block + a * 256;
  BuildAlphaTable();
  return true;
}

void FreeAlphaRows() {
  std::free(g_apAlphaTable[0]);
  for (uint8_t*& row : g_apAlphaTable) row = nullptr;
}

void FreeScriptLists() {
  EndAllMacroCalls();
  FreeScriptData();
  VarListFree(&g_pConstList);
  VarListFree(&g_ScriptRoot.m_pVars);
  VarListFree(&g_ScriptRoot.m_pStack);
  // Nothing of the root context may point into what was freed (its read mark neither).
  g_ScriptRoot = CScriptContext{};
}

}  // namespace

// The name plate and the two text cells over the front screen's pixels; any
// may be missing (a game without a plate shows none).
void CQelBase::LoadNamePictures() {
  FreeNamePictures();
  m_pNameWnd = new NameWindowRecord{};
  LoadNameWindow(g_nVsBpp, kVsHeight, m_pNameWnd, m_hWnd, g_pVsFrontBits, kVsWidth);
  m_pMsgCell = new CellRecord{};
  LoadCell("msgcell1.bmp", g_nVsBpp, m_pMsgCell, m_hWnd, g_pVsFrontBits, kVsWidth, kVsHeight);
  m_pNameCell = new CellRecord{};
  LoadCell("namecell1.bmp", g_nVsBpp, m_pNameCell, m_hWnd, g_pVsFrontBits, kVsWidth, kVsHeight);
}

void CQelBase::FreeNamePictures() {
  delete m_pNameWnd;
  m_pNameWnd = nullptr;
  delete m_pMsgCell;
  m_pMsgCell = nullptr;
  delete m_pNameCell;
  m_pNameCell = nullptr;
}

int CQelBase::InitSettings(CWindow* window) {
  plat::IPlatform& p = plat::Get();
  // The game folder (plat::ProgramFolder) is where every loader looks.
  g_nScreenWidth = p.GetSystemMetric(plat::Metric::ScreenWidth);
  g_nScreenHeight = p.GetSystemMetric(plat::Metric::ScreenHeight);
  g_nMenuHeight = p.GetSystemMetric(plat::Metric::MenuHeight);
  std::strcpy(g_szTitle, "Yorvane");

  if (p.GetDesktopMode().bits == 8) {
    p.MessageBox(nullptr, SjisText(u8"65536色以上のカラーモードでお楽しみ下さい。"),
                 SjisText(u8"中止"), MB_OK);
    return 0;
  }

  LoadSystemData();
  LoadGlobalVars();
  LoadReadFlags();
  // A mode asked for in the environment is this run's; system.dat keeps the player's.
  const int asked = ScreenModeFromEnvironment();
  StartScreenModeForRun(asked);
  if (asked < 0 && g_nScreenMode == 0 && g_nScreenWidth == 1024) g_nScreenMode = 2;

  g_hMenu = &MainMenu();
  if (g_nScreenMode == 0) {
    window->SetMenu(g_hMenu);
    p.DrawMenuBar(m_hWnd);
    g_bMenuShown = 1;
  }
  BuildFontList();
  ScanSaveSlots();
  g_bFrameDue = 0;
  return 1;
}

// Each step reports its own failure. A screen or buffer that cannot be made
// ends start-up (the engine would only run on without it to crash later);
// everything else goes on without what failed.
int CQelBase::InitEngine(const char* voiceArcPath, int fullInstall) {
  m_bEngineUp = true;
  RegisterCommandHandlers();
  RegisterSceneCalls();
  FillSoundCalls(&m_arcCv);
  FreeScriptLists();

  OpenGameArchive(&m_arcGrp, &g_pGrpArc, "GRP.AOS");
  OpenGameArchive(&m_arcScr, &g_pScrArc, "SCR.AOS");
  // Read in sectors from a disc: its index kept, the file reopened for each voice.
  m_arcCv.Open(voiceArcPath, fullInstall ? 0 : 1);
  if (fullInstall) {
    g_pCvArc = &m_arcCv;
  } else {
    m_arcCv.Close();
    g_pCvArc = nullptr;
  }
  OpenGameArchive(&m_arcBgm, &g_pBgmArc, "BGM.AOS");
  OpenGameArchive(&m_arcSe, &g_pSeArc, "SE.AOS");

  g_bSoundEnabled = g_Sound.Init(m_hWnd);
  g_nTextMode = 0;

  if (!g_App.Fails(CAppBase::kStepCoreScreens)) VsCreateAll(m_hWnd);
  if (!g_pVsFront || !g_pVsClean || !g_pVsScene || !g_pVsBase) {
    Release();
    return 0;
  }
  EnterStartupScreenMode(m_hWnd);
  VsClearToBlack(g_pVsFront);

  if (!g_App.Fails(CAppBase::kStepCoreBuffers))
    g_pImageBuf = static_cast<uint8_t*>(std::calloc(1, kImageBufSize));
  if (!g_pPackedBuf) g_pPackedBuf = static_cast<char*>(std::calloc(1, kScriptTextSize + 1));
  if (!g_pImageBuf || !g_pPackedBuf || !CreateEngineRecords() || !MakeAlphaRows())
    return StartupFailed(u8"作業用メモリの確保に失敗しました。");
  MakeBacklogWindow();
  g_nBacklogSeq = 0;

  const int32_t zero = 0;
  VarListAppend("reg", &g_ScriptRoot.m_pVars, VT_STRING, "");
  VarListAppend("dbg", &g_ScriptRoot.m_pVars, VT_INT, &zero);
  VarListAppend("bgm", &g_ScriptRoot.m_pVars, VT_STRING, "");
  AppendBuiltinConstants();
  VarListAppend("top", &g_ScriptRoot.m_pStack, VT_INT, &zero);

  // Text mode 0: the script turns them on.
  m_bSaveEnabled = m_bLoadEnabled = 0;

  // A missing script has been shown; the stand-in ends at once.
  LoadScript("START");
  SjisCopy(g_ScriptRoot.m_szFile, sizeof g_ScriptRoot.m_szFile, "START");
  SjisCopy(g_szSection, sizeof g_szSection, "START");
  g_szSubLabel[0] = '\0';
  MarkRead();
  g_pfnFrameProc = MsgSystemReset;
  return 1;
}

// Sound and the saved data first, the display and the quit last. Every step
// finds what start-up left, however far it came.
void CQelBase::ShutdownEngine() {
  AviStop();
  g_Sound.Release();
  WriteExitFiles();

  FreeAlphaRows();
  FreeEngineRecords();
  FreeMsgWindows();
  FreeBacklogWindow();
  FreeSpriteTable();
  FreeGauges();
  FreeButtonTable();
  FreeScriptLists();
  std::free(g_pImageBuf);
  g_pImageBuf = nullptr;
  ClearBacklog();
  g_ScriptRoot.m_pReadMark = nullptr;
  VarListFree(&g_pReadList);
  VarListFree(&g_pGlobalVarList);
  FreeFontList();
  g_pfnFrameProc = nullptr;

  FreeNamePictures();
  VsReleaseAll();
  if (g_dmDesktop.dmPelsWidth != 0) ChangeDisplayMode(0, 0);
  plat::Get().PostQuitMessage(0);
}

void CQelBase::WriteExitFiles() {
  if (!m_bEngineUp || m_bExitFilesWritten) return;
  m_bExitFilesWritten = true;
  SaveReadFlags();
  SaveSystemData();
}
