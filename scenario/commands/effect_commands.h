// The commands that start a sprite effect, a motion of the scene's sprites
// or a fade of the whole picture: they put it into the effect queue and the
// script waits for its end.
#pragma once

void CmdEf();
void CmdEfex();

void CmdBout();
void CmdBin();
void CmdWout();
void CmdWin();
