/*
 * Maps command keywords to codes by their position in a 256-entry name table, and keeps a handler
 * table that the register functions fill at start-up. LookupCommand reads a keyword from script
 * text, finds its code, and applies that code's flags: it sets or clears the core state's
 * held-scene flag, and tells the caller whether the frame must stop after the command.
 */
#include "scenario/commands/command_table.h"

#include "scenario/core_state.h"
#include "scenario/commands/general_commands.h"
#include "scenario/commands/picture_commands.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/commands/sound_commands.h"
#include "scenario/script/token_reader.h"
#include "scenario/script/variable_commands.h"
#include "scenario/message/wait_buttons.h"
#include "scenario/commands/window_commands.h"

// A keyword's code is its index here. Unused codes repeat "dummy", and the last entry (code 255)
// is empty.
const char* const g_aCommandNames[kCommandCount] = {
    /*   0 */ "nop", "debug", "def", "var", "array", "que", "stack", "pool",
    /*   8 */ "enque", "deque", "push", "pop", "pick", "insp", "delp", "swap",
    /*  16 */ "global", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  24 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  32 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  40 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  48 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  56 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  64 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  72 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  80 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  88 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /*  96 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 104 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 112 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 120 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 128 */ "title", "memo", "menu", "snap", "mode", "set", "layer", "msg",
    /* 136 */ "exit", "pause", "wait", "call", "ret", "backtitle", "float", "fnt",
    /* 144 */ "save", "load", "saveenable", "savedisable",
    /* 148 */ "loadenable", "loaddisable", "skipenable", "skipdisable",
    /* 152 */ "max", "min", "num", "str", "rand", "clrbacklog", "dummy", "wbl",
    /* 160 */ "wnd", "btn", "spr", "ch", "bg", "anm", "ss", "gg",
    /* 168 */ "bgm", "env", "se", "cv", "dummy", "dummy", "dummy", "dummy",
    /* 176 */ "bgmon", "bgmoff", "envon", "envoff", "seon", "seoff", "cvon", "cvoff",
    /* 184 */ "avi", "movie", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 192 */ "cls", "print", "slct", "fill", "mono", "ofs", "scroll", "move",
    /* 200 */ "ef", "efex", "bout", "bin", "wout", "win", "dummy", "ud",
    /* 208 */ "udwait", "readal", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 216 */ "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy", "dummy",
    /* 224 */ "wndon", "wndoff", "chon", "choff", "bgon", "bgoff", "cgon", "cgoff",
    /* 232 */ "ssset", "ssreset", "sson", "ssoff", "anmon", "anmoff", "anmenable", "anmdisable",
    /* 240 */ "anmnum", "btnset", "btnreset", "btnon", "btnoff", "btnenable", "btndisable", "rbtn",
    /* 248 */ "ggon", "ggoff", "raster", "bmp", "fall", "filter", "dummy",
    "",
};

// Zero-initialised, so a code no register function installs keeps a null handler.
CommandHandler g_apfnCommand[kCommandCount] = {};

// Each group installs the handlers of its own codes.
void RegisterCommandHandlers() {
  RegisterVariableCommands();
  RegisterGeneralCommands();
  RegisterPictureCommands();
  RegisterButtonCommands();
  RegisterWindowCommands();
  RegisterSoundCommands();
}

// Codes not listed carry no flags.
uint8_t CommandFlags(int code) {
  switch (code) {
    case CMD_CHON: case CMD_CHOFF: case CMD_BGON: case CMD_BGOFF:
    case CMD_CGON: case CMD_CGOFF: case CMD_MONO: case CMD_FILL:
      return CMDF_HOLD_SCENE;
    case CMD_EF: case CMD_UD: case CMD_BOUT: case CMD_BIN: case CMD_WOUT: case CMD_WIN:
      return CMDF_RELEASE_SCENE | CMDF_STOPS_FRAME;
    case CMD_PAUSE: case CMD_WAIT: case CMD_WNDON: case CMD_WNDOFF:
      return CMDF_STOPS_FRAME;
    default:
      return 0;
  }
}

// Copies up to 32 token characters and terminates the keyword after them, so the buffer needs at
// least 33 bytes. *p moves past the characters read even when the lookup fails, and *stop is
// cleared first. For "wbl 1", the keyword becomes "wbl", *p stops at the space, and the code is
// 159.
int LookupCommand(const char** p, char* keyword, int* stop) {
  constexpr size_t kMaxRead = 32;  // one more than the longest keyword
  const char* s = *p;
  size_t n = 0;
  while (n < kMaxRead && IsTokenChar(s[n])) {
    keyword[n] = s[n];
    ++n;
  }
  keyword[n] = '\0';
  *p = s + n;
  if (stop) *stop = 0;
  // A double-byte character right after the letters makes a name no command has.
  if (n == 0 || n == kMaxRead || IsSjisLeadByte(s[n])) return -1;
  int code = FindKeyword(keyword, g_aCommandNames);
  if (code < 0) return -1;
  uint8_t flags = CommandFlags(code);
  // Without a core state the scene flags are not applied, but the code and the stop flag are still
  // returned.
  if (CCoreState* core = CoreState()) {
    if (flags & CMDF_HOLD_SCENE) core->m_bSceneHeld = 1;
    if (flags & CMDF_RELEASE_SCENE) {
      core->m_bSceneHeld = 0;
      // Releasing the scene also clears the screen-out flag.
      core->m_nScreenOut = 0;
    }
  }
  if (stop && (flags & CMDF_STOPS_FRAME)) *stop = 1;
  return code;
}
