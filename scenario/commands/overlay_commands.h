// The overlay commands: `fall` (falling particles) and `filter` (the
// scrolling filter picture). Neither makes the script wait.
#pragma once

void CmdFall();
void CmdFilter();
