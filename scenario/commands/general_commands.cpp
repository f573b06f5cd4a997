// Registration, and the commands that set the engine's simple state: window
// text, text mode, exit, the waits, the save, load and skip switches, the
// backlog clear and read colouring.
#include "scenario/commands/general_commands.h"

#include <cstring>

#include "frame/window.h"
#include "platform/platform.h"
#include "scenario/script/arg_values.h"
#include "scenario/backlog/backlog_list.h"
#include "scenario/commands/command_table.h"
#include "scenario/core_state.h"
#include "scenario/message/msg_system.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/message/text_mode.h"
#include "scenario/commands/window_title.h"

namespace {

// Codes with a keyword but no command; the "dummy" codes are found by name.
constexpr int kNoCommand[] = {
    CMD_MENU,  CMD_SNAP,  CMD_SET,  CMD_LAYER,  CMD_MSG,   CMD_CALL,  CMD_RET,    CMD_SAVE,
    CMD_LOAD,  CMD_ANM,   CMD_SS,   CMD_BGM,    CMD_ENV,   CMD_SE,    CMD_PRINT,  CMD_SLCT,
    CMD_OFS,   CMD_SCROLL, CMD_MOVE, CMD_UDWAIT, CMD_SSSET, CMD_SSRESET, CMD_SSON, CMD_SSOFF,
    CMD_ANMON, CMD_ANMOFF, CMD_ANMENABLE, CMD_ANMDISABLE,
};

// The save and load switches act only in text mode 0.
void SetSaveLoad(int* flag, int value) {
  if (flag && g_nTextMode == 0) *flag = value;
}

int* SaveFlag() { return CoreState() ? &CoreState()->m_bSaveEnabled : nullptr; }
int* LoadFlag() { return CoreState() ? &CoreState()->m_bLoadEnabled : nullptr; }

}  // namespace

void DoNothing() {}

void RegisterGeneralCommands() {
  for (int code = kFirstScriptCommand; code < kCommandCount - 1; ++code)
    if (std::strcmp(g_aCommandNames[code], "dummy") == 0) g_apfnCommand[code] = DoNothing;
  for (int code : kNoCommand) g_apfnCommand[code] = DoNothing;
  g_apfnCommand[CMD_TITLE] = CmdTitle;
  g_apfnCommand[CMD_MEMO] = CmdMemo;
  g_apfnCommand[CMD_MODE] = CmdMode;
  g_apfnCommand[CMD_EXIT] = CmdExit;
  g_apfnCommand[CMD_PAUSE] = CmdPause;
  g_apfnCommand[CMD_WAIT] = CmdWait;
  g_apfnCommand[CMD_BACKTITLE] = CmdBacktitle;
  g_apfnCommand[CMD_FLOAT] = CmdFloat;
  g_apfnCommand[CMD_FNT] = CmdFnt;
  g_apfnCommand[CMD_SAVEENABLE] = CmdSaveEnable;
  g_apfnCommand[CMD_SAVEDISABLE] = CmdSaveDisable;
  g_apfnCommand[CMD_LOADENABLE] = CmdLoadEnable;
  g_apfnCommand[CMD_LOADDISABLE] = CmdLoadDisable;
  g_apfnCommand[CMD_SKIPENABLE] = CmdSkipEnable;
  g_apfnCommand[CMD_SKIPDISABLE] = CmdSkipDisable;
  g_apfnCommand[CMD_MAX] = CmdMax;
  g_apfnCommand[CMD_MIN] = CmdMin;
  g_apfnCommand[CMD_NUM] = CmdNum;
  g_apfnCommand[CMD_STR] = CmdStr;
  g_apfnCommand[CMD_RAND] = CmdRand;
  g_apfnCommand[CMD_CLRBACKLOG] = CmdClrBacklog;
  g_apfnCommand[CMD_AVI] = CmdAvi;
  g_apfnCommand[CMD_MOVIE] = CmdMovie;
  g_apfnCommand[CMD_READAL] = CmdReadal;
}

// Texts longer than their fields are cut on a character boundary.
void CmdTitle() {
  SjisCopy(g_szTitle, sizeof g_szTitle, ArgAsText(0).c_str());
  g_szCaption[0] = '\0';
  ShowPlainTitle();
}

void CmdMemo() {
  SjisCopy(g_szCaption, sizeof g_szCaption, ArgAsText(0).c_str());
  ShowWindowTitle();
}

void CmdMode() { g_nTextMode = ArgAsInt(0); }

// The engine asks before the window closes.
void CmdExit() {
  if (g_hMainWnd) plat::Get().PostMessage(g_hMainWnd, WM_CLOSE, 0, 0);
}

// Text that is being finished or skipped does not stop at a pause.
void CmdPause() {
  if (g_nSkipState == 0 || g_nSkipState == 1) g_nPending = PND_PAUSE;
}

void CmdWait() {
  const int32_t ms = ArgAsInt(0);
  g_dwWaitStart = plat::Get().Now();
  g_dwWaitTime = ms > 0 ? static_cast<uint32_t>(ms) : 0;
  g_nPending = PND_TIMEWAIT;
}

void CmdSaveEnable() { SetSaveLoad(SaveFlag(), 1); }
void CmdSaveDisable() { SetSaveLoad(SaveFlag(), 0); }
void CmdLoadEnable() { SetSaveLoad(LoadFlag(), 1); }
void CmdLoadDisable() { SetSaveLoad(LoadFlag(), 0); }

void CmdSkipEnable() { g_nSkipState = 1; }
void CmdSkipDisable() { g_nSkipState = 0; }

void CmdClrBacklog() { ClearBacklog(); }

void CmdReadal() {
  if (CCoreState* core = CoreState()) core->m_bReadColour = ArgAsInt(0) != 0 ? 1 : 0;
}
