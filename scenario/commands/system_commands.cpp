// The commands that reach beyond the script: the return to the title, the
// system functions of `float`, the font and the movies.
#include <string>

#include "frame/error_box.h"
#include "frame/file_path.h"
#include "frame/sjis_text.h"
#include "graphics/screen/virtual_screen.h"
#include "platform/files/file.h"
#include "platform/system/system.h"
#include "scenario/script/arg_values.h"
#include "scenario/script/args.h"
#include "scenario/backlog/backlog_list.h"
#include "scenario/core_calls.h"
#include "scenario/saved/font_cell_width.h"
#include "scenario/commands/general_commands.h"
#include "scenario/commands/open_document.h"
#include "scenario/message/pending.h"
#include "scenario/message/save_menu.h"
#include "scenario/saved/settings.h"
#include "scenario/text/text_colours.h"
#include "scenario/message/title_return.h"

void CmdBacktitle() {
  g_nSkipState = 1;
  StopSoundsForTitle();
  // The script stays stopped until the message system's reset.
  g_nPending = PND_MOVIE;
  CoreAviStop();
  ClearBacklog();
  RestartAtTitleScript();
  CoreSetMode01Var();
}

void CmdFloat() {
  switch (ArgAsInt(0)) {
    case 1: MsgOpenSaveMenu(); break;
    case 2: MsgOpenLoadMenu(); break;
    case 3: CoreRunCGMode(); break;
    case 4: CoreRunHMode(); break;
    case 5: CoreRunBGMMode(); break;
    case 6: CoreRunEndMode(); break;
    case 7: CoreQuickSave(); break;
    case 8: CoreQuickLoad(); break;
    case 9: CoreRunConfigMode(); break;
    case 11: OpenDocument(ArgAsText(1).c_str()); break;
    default: break;
  }
}

void CmdFnt() {
  const int32_t size = ArgAsInt(0);
  const COLORREF colour = static_cast<COLORREF>(ArgAsInt(1));
  const uint32_t offset = static_cast<uint32_t>(ArgAsInt(2));
  // An offset of 0 keeps the shadow as it is.
  const COLORREF shadow = offset != 0 ? (offset << 24) | static_cast<COLORREF>(ArgAsInt(3)) : g_crShadow;
  if (size == g_nFontSize && colour == g_crText && shadow == g_crShadow) return;
  g_nFontSize = size;
  g_crText = colour;
  g_crShadow = shadow;
  VsCreateFont(g_pVsFront, g_szFontFace, g_nFontSize);
  g_nFontWidth = FontCellWidth();
}

// Names that would leave the game folder are treated as missing: nothing plays.
void CmdAvi() {
  g_nPending = PND_MOVIE;
  const std::string name = ArgAsText(0);
  if (!plat::IsContainedName(name)) return;
  CoreAviPlay((plat::ProgramFolder() + name + ".avi").c_str());
}

// An empty name still makes a path, "movie/.mpg", whose file is missing; a
// name that would leave the game folder is missing too, and said so as the
// player says it of a file that is not there.
void CmdMovie() {
  const std::string given = ArgAsText(0);
  std::string name = given;
  std::string drive, dir, title, ext;
  SplitPath(name, &drive, &dir, &title, &ext);
  if (ext.empty()) name += ".mpg";
  const std::string path = plat::ProgramFolder() + "movie/" + name;
  if (!given.empty() && !plat::IsContainedName(given)) {
    ShowError((SjisText(u8"ムービーの読み込みエラーです。\n") + path).c_str());
    return;
  }
  CoreRunMovieMode(path.c_str(), ArgAsInt(1), ArgAsInt(2));
}
