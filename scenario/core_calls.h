// What script commands and the message system start in the layers above
// them: the modal screen runners, the yes/no box, the return to the title and
// the movie players. The core object fills g_CoreCalls in at start-up; until
// then (and in tests that leave an entry empty) each call below does nothing
// and answers "not run".
#pragma once
#include <cstddef>

struct CCoreCalls {
  int (*RunSaveMode)() = nullptr;    // 1 when the save screen ran
  int (*RunLoadMode)() = nullptr;    // 1 when a game was loaded
  void (*RunCGMode)() = nullptr;     // picture gallery
  void (*RunHMode)() = nullptr;      // scene-replay gallery
  void (*RunBGMMode)() = nullptr;    // music room
  void (*RunEndMode)() = nullptr;    // ending list
  int (*RunConfigMode)() = nullptr;  // 1 when the settings were kept
  // The values of the `movie` command, passed on unchanged.
  void (*RunMovieMode)(const char* path, int x, int y) = nullptr;
  // 1 yes, 2 no, -1 the box did not start.
  int (*RunMsgBox)(int kind) = nullptr;
  void (*QuickSave)() = nullptr;
  int (*QuickLoad)() = nullptr;      // LoadGame's result; 0 when loading is off
  void (*BackToTitle)() = nullptr;   // the menu's return, with its question
  void (*SetMode01Var)() = nullptr;  // "%Mode01" from the core's mode
  // The AVI player: 0 playing / stopped, else its error code.
  int (*AviPlay)(const char* path) = nullptr;
  int (*AviStop)() = nullptr;
  // An exported picture stored under its file name in the export folder; 1
  // written or already there, 0 failed after its message.
  int (*WriteExportFile)(const char* fileName, const void* data, size_t size) = nullptr;
};

extern CCoreCalls g_CoreCalls;

// Kinds of the yes/no box.
enum : int { MSGBOX_QUICKLOAD = 0, MSGBOX_QUIT = 1, MSGBOX_BACKTITLE = 2, MSGBOX_RESET = 3 };

inline int CoreRunSaveMode() { return g_CoreCalls.RunSaveMode ? g_CoreCalls.RunSaveMode() : 0; }
inline int CoreRunLoadMode() { return g_CoreCalls.RunLoadMode ? g_CoreCalls.RunLoadMode() : 0; }
inline void CoreRunCGMode() { if (g_CoreCalls.RunCGMode) g_CoreCalls.RunCGMode(); }
inline void CoreRunHMode() { if (g_CoreCalls.RunHMode) g_CoreCalls.RunHMode(); }
inline void CoreRunBGMMode() { if (g_CoreCalls.RunBGMMode) g_CoreCalls.RunBGMMode(); }
inline void CoreRunEndMode() { if (g_CoreCalls.RunEndMode) g_CoreCalls.RunEndMode(); }
inline int CoreRunConfigMode() { return g_CoreCalls.RunConfigMode ? g_CoreCalls.RunConfigMode() : 0; }
inline void CoreRunMovieMode(const char* path, int x, int y) {
  if (g_CoreCalls.RunMovieMode) g_CoreCalls.RunMovieMode(path, x, y);
}
inline int CoreRunMsgBox(int kind) { return g_CoreCalls.RunMsgBox ? g_CoreCalls.RunMsgBox(kind) : -1; }
inline void CoreQuickSave() { if (g_CoreCalls.QuickSave) g_CoreCalls.QuickSave(); }
inline int CoreQuickLoad() { return g_CoreCalls.QuickLoad ? g_CoreCalls.QuickLoad() : 0; }
inline void CoreBackToTitle() { if (g_CoreCalls.BackToTitle) g_CoreCalls.BackToTitle(); }
inline void CoreSetMode01Var() { if (g_CoreCalls.SetMode01Var) g_CoreCalls.SetMode01Var(); }
inline int CoreAviPlay(const char* path) { return g_CoreCalls.AviPlay ? g_CoreCalls.AviPlay(path) : 0; }
inline int CoreAviStop() { return g_CoreCalls.AviStop ? g_CoreCalls.AviStop() : 0; }
inline int CoreWriteExportFile(const char* fileName, const void* data, size_t size) {
  return g_CoreCalls.WriteExportFile ? g_CoreCalls.WriteExportFile(fileName, data, size) : 0;
}
