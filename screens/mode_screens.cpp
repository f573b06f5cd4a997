#include "screens/mode_screens.h"

int CBlandLogo::Execute(const ModeContext&) { return kModeNotRun; }
void CMovieMode::InitPlayer() {}
int CMovieMode::Execute(const ModeContext&, const char*, int, int) { return kModeNotRun; }
int CMsgMode::Execute(const ModeContext&, int, CMovieMode*) { return kModeNotRun; }
void CSaveMode::CreateEdits(HWND) {}
int CSaveMode::Execute(const ModeContext&, int) { return kModeNotRun; }
int CConfigMode::Execute(const ModeContext&) { return kModeNotRun; }
int CCGMode::Execute(const ModeContext&) { return kModeNotRun; }
int CHMode::Execute(const ModeContext&) { return kModeNotRun; }
int CBGMMode::Execute(const ModeContext&) { return kModeNotRun; }
int CEndMode::Execute(const ModeContext&) { return kModeNotRun; }
