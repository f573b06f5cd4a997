/*
 * Points the command table's entries for wnd, wbl, wndon, wndoff and cls at their handlers.
 */
#include "scenario/commands/command_table.h"
#include "scenario/commands/window_commands.h"

void RegisterWindowCommands() {
  g_apfnCommand[CMD_WND] = CmdWnd;
  g_apfnCommand[CMD_WBL] = CmdWbl;
  g_apfnCommand[CMD_WNDON] = CmdWndOn;
  g_apfnCommand[CMD_WNDOFF] = CmdWndOff;
  g_apfnCommand[CMD_CLS] = CmdCls;
}
