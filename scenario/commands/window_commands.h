// The message-window and backlog commands: `wnd` makes the message windows
// and sets them up, `wbl` sets the backlog view up or opens it, `wndon` and
// `wndoff` fade the current window in and out, `cls` empties a window's page.
#pragma once

// Installs the handlers of these commands.
void RegisterWindowCommands();

void CmdWnd();
void CmdWbl();
void CmdWndOn();
void CmdWndOff();
void CmdCls();
