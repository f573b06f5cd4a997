// The command keywords of the script language: 256 codes, 0 to 127 the
// variable commands (they read their own arguments), 128 and above the script
// commands (called after the arguments are parsed).
#pragma once
#include <cstdint>

constexpr int kCommandCount = 256;      // 255 keywords and the empty end
constexpr int kFirstScriptCommand = 128;

// Keywords by code; codes without a command carry "dummy".
extern const char* const g_aCommandNames[kCommandCount];

using CommandHandler = void (*)();
// Handler of each code; null until the command's code installs it.
extern CommandHandler g_apfnCommand[kCommandCount];
// Installs every handler built so far. Called once at start-up.
void RegisterCommandHandlers();

// Codes the engine names.
enum : int {
  CMD_NOP = 0, CMD_DEBUG, CMD_DEF, CMD_VAR, CMD_ARRAY, CMD_QUE, CMD_STACK, CMD_POOL,
  CMD_ENQUE, CMD_DEQUE, CMD_PUSH, CMD_POP, CMD_PICK, CMD_INSP, CMD_DELP, CMD_SWAP, CMD_GLOBAL,
  CMD_TITLE = 128, CMD_MEMO, CMD_MENU, CMD_SNAP, CMD_MODE, CMD_SET, CMD_LAYER, CMD_MSG,
  CMD_EXIT, CMD_PAUSE, CMD_WAIT, CMD_CALL, CMD_RET, CMD_BACKTITLE, CMD_FLOAT, CMD_FNT,
  CMD_SAVE, CMD_LOAD, CMD_SAVEENABLE, CMD_SAVEDISABLE, CMD_LOADENABLE, CMD_LOADDISABLE,
  CMD_SKIPENABLE, CMD_SKIPDISABLE, CMD_MAX, CMD_MIN, CMD_NUM, CMD_STR, CMD_RAND,
  CMD_CLRBACKLOG,
  CMD_WBL = 159, CMD_WND, CMD_BTN, CMD_SPR, CMD_CH, CMD_BG, CMD_ANM, CMD_SS, CMD_GG,
  CMD_BGM, CMD_ENV, CMD_SE, CMD_CV,
  CMD_BGMON = 176, CMD_BGMOFF, CMD_ENVON, CMD_ENVOFF, CMD_SEON, CMD_SEOFF, CMD_CVON,
  CMD_CVOFF, CMD_AVI, CMD_MOVIE,
  CMD_CLS = 192, CMD_PRINT, CMD_SLCT, CMD_FILL, CMD_MONO, CMD_OFS, CMD_SCROLL, CMD_MOVE,
  CMD_EF, CMD_EFEX, CMD_BOUT, CMD_BIN, CMD_WOUT, CMD_WIN,
  CMD_UD = 207, CMD_UDWAIT, CMD_READAL,
  CMD_WNDON = 224, CMD_WNDOFF, CMD_CHON, CMD_CHOFF, CMD_BGON, CMD_BGOFF, CMD_CGON,
  CMD_CGOFF, CMD_SSSET, CMD_SSRESET, CMD_SSON, CMD_SSOFF, CMD_ANMON, CMD_ANMOFF,
  CMD_ANMENABLE, CMD_ANMDISABLE, CMD_ANMNUM, CMD_BTNSET, CMD_BTNRESET, CMD_BTNON,
  CMD_BTNOFF, CMD_BTNENABLE, CMD_BTNDISABLE, CMD_RBTN, CMD_GGON, CMD_GGOFF, CMD_RASTER,
  CMD_BMP, CMD_FALL, CMD_FILTER,
};

// What looking a keyword up does besides giving its code.
enum : uint8_t {
  CMDF_HOLD_SCENE = 0x1,     // the scene is held (chon ... fill)
  CMDF_RELEASE_SCENE = 0x2,  // held scene and screen-out flag cleared (the transitions)
  CMDF_STOPS_FRAME = 0x4,    // the interpreter stops stepping after the command
};
uint8_t CommandFlags(int code);

// Reads the keyword (at most 32 bytes of letters, digits and '_') into `keyword`
// (256 bytes) and returns its code, or -1. Applies the scene flags to the core
// object; `stop` (when given) is set to 1 for the commands that stop the frame.
int LookupCommand(const char** p, char* keyword, int* stop);
inline int LookupCommand(char** p, char* keyword, int* stop) {
  return LookupCommand(const_cast<const char**>(p), keyword, stop);
}
