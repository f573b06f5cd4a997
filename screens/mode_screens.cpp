/*
 * The save and settings screens only return kModeNotRun.
 */
#include "screens/mode_screens.h"

void CSaveMode::CreateEdits(HWND) {}
int CSaveMode::Execute(const ModeContext&, int) { return kModeNotRun; }
int CConfigMode::Execute(const ModeContext&) { return kModeNotRun; }
