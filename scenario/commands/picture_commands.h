// The picture commands: the sprite table, the background and sprites, their
// layers, animation sequences and colour filter, the fill colour, the picture
// export, the gauges, and the screen update with a transition.
#pragma once

// Installs the handlers of these commands.
void RegisterPictureCommands();

void CmdSpr();
void CmdCh();
void CmdBg();
void CmdChOn();
void CmdChOff();
void CmdBgOn();
void CmdBgOff();  // also `cgoff`
void CmdCgOn();
void CmdFill();
void CmdMono();
void CmdAnmNum();
void CmdBmp();

void CmdGg();
void CmdGgOn();
void CmdGgOff();

void CmdUd();
