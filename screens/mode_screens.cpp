#include "screens/mode_screens.h"

void CMovieMode::InitPlayer() {}
int CMovieMode::Execute(const ModeContext&, const char*, int, int) { return kModeNotRun; }
bool CMovieMode::IsMoviePlaying() { return false; }
void CMovieMode::PauseMovie() {}
void CMovieMode::ResumeMovie() {}
void CMovieMode::CopyMovieFrame(CBuffer*) {}
void CSaveMode::CreateEdits(HWND) {}
int CSaveMode::Execute(const ModeContext&, int) { return kModeNotRun; }
int CConfigMode::Execute(const ModeContext&) { return kModeNotRun; }
int CCGMode::Execute(const ModeContext&) { return kModeNotRun; }
int CHMode::Execute(const ModeContext&) { return kModeNotRun; }
int CBGMMode::Execute(const ModeContext&) { return kModeNotRun; }
