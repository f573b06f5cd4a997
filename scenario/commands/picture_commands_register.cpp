/*
 * Fills the command table with the handlers of the picture, gauge, raster, overlay, effect and
 * fade commands. Each code listed gets exactly one handler, and a later assignment to the same
 * code would replace it.
 */
#include "scenario/commands/command_table.h"
#include "scenario/commands/effect_commands.h"
#include "scenario/commands/overlay_commands.h"
#include "scenario/commands/picture_commands.h"
#include "scenario/commands/raster_command.h"

void RegisterPictureCommands() {
  g_apfnCommand[CMD_SPR] = CmdSpr;
  g_apfnCommand[CMD_CH] = CmdCh;
  g_apfnCommand[CMD_BG] = CmdBg;
  g_apfnCommand[CMD_CHON] = CmdChOn;
  g_apfnCommand[CMD_CHOFF] = CmdChOff;
  g_apfnCommand[CMD_BGON] = CmdBgOn;
  g_apfnCommand[CMD_BGOFF] = CmdBgOff;
  g_apfnCommand[CMD_CGON] = CmdCgOn;
  // cgoff shares bgoff's handler, so both hide sprite 0, the background.
  g_apfnCommand[CMD_CGOFF] = CmdBgOff;
  g_apfnCommand[CMD_FILL] = CmdFill;
  g_apfnCommand[CMD_MONO] = CmdMono;
  g_apfnCommand[CMD_ANMNUM] = CmdAnmNum;
  g_apfnCommand[CMD_BMP] = CmdBmp;
  g_apfnCommand[CMD_GG] = CmdGg;
  g_apfnCommand[CMD_GGON] = CmdGgOn;
  g_apfnCommand[CMD_GGOFF] = CmdGgOff;
  g_apfnCommand[CMD_RASTER] = CmdRaster;
  g_apfnCommand[CMD_FALL] = CmdFall;
  g_apfnCommand[CMD_FILTER] = CmdFilter;
  g_apfnCommand[CMD_UD] = CmdUd;
  g_apfnCommand[CMD_EF] = CmdEf;
  g_apfnCommand[CMD_EFEX] = CmdEfex;
  g_apfnCommand[CMD_BOUT] = CmdBout;
  g_apfnCommand[CMD_BIN] = CmdBin;
  g_apfnCommand[CMD_WOUT] = CmdWout;
  g_apfnCommand[CMD_WIN] = CmdWin;
}
