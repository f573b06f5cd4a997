// The engine core: one object for the whole run. It holds the screens, the
// archives, the overlay layers and the blend tables, runs the engine's
// start-up, the main loop and the shutdown, and answers the engine's window
// messages.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "frame/arc.h"
#include "frame/file_path.h"
#include "frame/win_hook.h"
#include "graphics/picture/blend_tables.h"
#include "platform/wintypes.h"
#include "scenario/core_state.h"
#include "screens/mode_screens.h"

class CBuffer;
class CKeyManager;
class CWinHookList;
class CWindow;
struct CellRecord;

// One limit for every path the core keeps: a file path's.
constexpr size_t kCorePathSize = CFilePath::kMaxPath + 1;

class CQelBase : public IWinHook, public CCoreState {
 public:
  // Builds the blend tables; everything else starts empty.
  CQelBase();
  ~CQelBase() override;
  CQelBase(const CQelBase&) = delete;
  CQelBase& operator=(const CQelBase&) = delete;

  LRESULT OnMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) override;

  // --- start-up and shutdown (qel_base.cpp, qel_startup.cpp)
  // 1 started, 0 start-up stops (the message has been shown; after a failure
  // past the settings, Release has already run).
  int Init(CKeyManager* keyManager, CWindow* window);
  // The engine's shutdown, then the layers and the back buffer. Safe after
  // any failed start-up and a second time.
  void Release();
  // The read marks and the settings (readal.dat, system.dat) written for the
  // end of the run, as the window is destroyed: whatever the window system
  // then does with the window, and even without a display, they are on disk.
  // Once a run; the shutdown writes them when the window never went.
  void WriteExitFiles();
  void CheckOsVersion();
  // "save" in the game folder, or "save/<sub>"; 1 when it exists afterwards.
  int EnsureSaveFolder(const char* sub);
  // 1 with the path of the first removable medium holding `pattern`
  // ("%s" stands for the medium's root), else 0.
  int FindFileOnCdrom(const char* pattern, char* out, size_t outSize);
  // This program's path into m_ModulePath and m_InstallPath; 0, with the
  // path said to be too long, when it passes the limit.
  int TakeProgramPath();
  // Where the game is installed and whether this is the installed copy.
  void ReadInstallConfig();
  // After ReadInstallConfig: m_szVoiceArcPath, empty when the archive is not
  // found or its path would be too long (which is said).
  void LocateVoiceArchive();
  // After ReadInstallConfig: true when this program is the installed copy.
  bool IsInstalledCopy();
  // The installed copy, started at exit when this one redirected to it.
  // False, with the reason shown, when the installed copy could not be started.
  bool StartInstalledCopy();

  // --- the main loop (qel_loop.cpp)
  // The start-up screens, the main loop until the window is destroyed, then Release.
  void Run();
  // One message, then the pacing sleep; 0 once m_bQuit is set.
  int PumpOnce();
  // Keeps the game going while the input is held; always 1.
  int WaitRelease(uint32_t code, int withDispatch);
  // At most one action per pass, by the first input that is down.
  void DispatchInput();
  // The same without Shift and Ctrl, while the skip key is held.
  void DispatchInputNoSkip();
  void StepFrame();

  // --- the screen runners (qel_runners.cpp) and the return to the title
  // (back_to_title.cpp)
  // The name plate, the two text cells and the logo screen.
  void StartUp();
  int RunSaveMode();
  int RunLoadMode();
  void RunCGMode();
  void RunHMode();
  void RunBGMMode();
  void RunEndMode();
  int RunConfigMode();
  void RunMovieMode(const char* path, int x, int y);
  // 1 yes, 2 no (also at once while a box is open), -1 the box could not start.
  int RunMsgBox(int kind);
  // 0 entering the yes/no box, 1 leaving it: the menu as the box needs it.
  void SetMsgBoxMenuState(int leaving);
  void QuickSave();
  int QuickLoad();
  void BackToTitle(HWND hwnd);
  void SetMode01Var();

  // --- the picture export (qel_export.cpp)
  // Stores an exported picture unchanged as save/bmp/<fileName>; an existing
  // file is never overwritten (1). 0 after its message when it fails.
  int WriteExportFile(const char* fileName, const void* data, size_t size);

  HWND m_hWnd = nullptr;
  CKeyManager* m_pKeyManager = nullptr;
  CWinHookList* m_pHookList = nullptr;  // the main window's

  CBlandLogo m_Logo;
  CSaveMode m_SaveMode;
  CCGMode m_CGMode;
  CBGMMode m_BGMMode;
  CHMode m_HMode;
  CMovieMode m_MovieMode;
  CEndMode m_EndMode;
  CMsgMode m_MsgMode;
  CConfigMode m_ConfigMode;

  CArc m_arcGrp;
  CArc m_arcScr;
  CArc m_arcCv;
  CArc m_arcBgm;
  CArc m_arcSe;


  int m_nMsgBoxMenuSaved = 0;  // m_bModeRunning when the yes/no box started
  CBuffer* m_pBackBuffer = nullptr;
  CellRecord* m_pMsgCell = nullptr;  // "msgcell1.bmp", loaded by StartUp

  CFilePath m_ModulePath;
  CFilePath m_InstallPath;
  std::string m_strExeName;

  int m_bFullInstall = 0;
  char m_szVoiceArcPath[kCorePathSize] = {};
  char m_szSetupIniPath[kCorePathSize] = {};

  int m_bWinNT = 1;
  int m_nMode01 = 0;

  // Left out of the constructor's list: the planes no fade built stay
  // untouched pages of the core's own fresh block.
  CAlphaTables m_AlphaTables;

 private:
  int InitSettings(CWindow* window);
  int InitEngine(const char* voiceArcPath, int fullInstall);
  void ShutdownEngine();
  // A failed step past the settings: its message, the shutdown, then 0.
  int StartupFailed(const char8_t* message);
  void LoadNamePictures();
  void FreeNamePictures();

  // The runner pattern: the engine marked busy and "タイトルに戻る" grayed,
  // the front screen's and the back buffer's pictures (and with
  // `withClean` the clean screen's), the screen's tables, `execute`, the
  // screen unhooked, a close it received passed on, the mark cleared.
  int RunScreen(IProgMode& screen, bool withClean, const std::function<int(const ModeContext&)>& execute);
  // The runner pattern up to the screen unhooked: the mark stays.
  int RunMarked(IProgMode& screen, bool withClean, const std::function<int(const ModeContext&)>& execute);
  void ClearBusyMark();
  // The pictures handed to a screen: the front screen, the back buffer, the clean screen.
  int DescribePictures(ScreenDesc out[3], bool withClean) const;
  // The screen out of the hook list, and a close it received passed on.
  void UnhookScreen(IProgMode& screen);

  LRESULT OnClose(HWND hwnd);
  void OnCommand(int command, HWND hwnd);
  void OnActivate();
  void PaintMainWindow();
  // One row of the dispatch table; false when the input is up (the next row is asked).
  bool DispatchRow(uint32_t code);
  void OnSkipKey();
  void OnPageKey(uint32_t code);
  void OnSaveKey();
  void OnLoadKey();
  void OnBacklogKey();
  void OnSkipToggleKey();
  // The script step of a due pass, bounded in time.
  void RunFrameProc();
  // How long the pump may wait for events: up to the next tick while only
  // the player or, in a timed wait, time can move the game on (no later than
  // the wait's end), else 0 (the short sleep).
  uint32_t IdleMs() const;

  bool m_bEngineUp = false;   // InitEngine began and Release has not run
  bool m_bExitFilesWritten = false;  // by WriteExitFiles
  bool m_bClosing = false;    // a close is being confirmed
  bool m_bInCommand = false;  // a menu command is being handled
};
