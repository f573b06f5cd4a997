#include "screens/mode_screens.h"

int CCGMode::Execute(const ModeContext&) { return kModeNotRun; }
int CHMode::Execute(const ModeContext&) { return kModeNotRun; }
int CBGMMode::Execute(const ModeContext&) { return kModeNotRun; }
