// The general script commands: window title and caption, text mode, exit,
// pause and timed wait, return to the title, the system functions of
// `float`, the font, the save, load and skip switches, the value commands
// that answer in "reg", the backlog clear, the movies and read colouring.
#pragma once

// Installs the handlers of the general commands and DoNothing for the codes
// from 128 on that have no command; the other script commands' codes are
// left as they are.
void RegisterGeneralCommands();

// The handler of codes without a command.
void DoNothing();

void CmdTitle();
void CmdMemo();
void CmdMode();
void CmdExit();
void CmdPause();
void CmdWait();
void CmdBacktitle();
void CmdFloat();
void CmdFnt();
void CmdSaveEnable();
void CmdSaveDisable();
void CmdLoadEnable();
void CmdLoadDisable();
void CmdSkipEnable();
void CmdSkipDisable();
void CmdMax();
void CmdMin();
void CmdNum();
void CmdStr();
void CmdRand();
void CmdClrBacklog();
void CmdAvi();
void CmdMovie();
void CmdReadal();
