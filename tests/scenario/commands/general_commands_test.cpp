/*
 * Drives the general script commands through the script harness with the real command table
 * registered. Each test checks what a command leaves in globals, in the main window's title, in
 * the platform's message queue and in a log of calls made to the core. SetUp saves the shared
 * handler table, registers the handlers, creates a main window with a pass-through procedure and
 * installs core calls that append to g_CoreLog. TearDown puts the table, the core calls, the
 * backlog and the main window back. RunLines wraps its lines in a START section and runs one step
 * per line, so a command that waits ends the run early. Most tests are case tables run in a loop,
 * with the line or argument added to each failure message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "frame/window.h"
#include "platform/text/sjis.h"
#include "platform/system/random.h"
#include "platform/system/system.h"
#include "scenario/backlog/backlog_list.h"
#include "scenario/commands/command_table.h"
#include "scenario/core_calls.h"
#include "scenario/commands/general_commands.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "scenario/script/script_context.h"
#include "scenario/saved/settings.h"
#include "scenario/text/text_colours.h"
#include "scenario/message/text_mode.h"
#include "scenario/script/var_value.h"
#include "scenario/commands/window_title.h"
#include "tests/support/script_harness.h"

namespace {

// What the core was asked to do, as "Name" or "Name(args)".
std::vector<std::string> g_CoreLog;

// Each core function appends its name to the log, and the movie and AVI calls also append their
// arguments. The int results are fixed values, for example 1 for save and 0 for load.
CCoreCalls RecordingCoreCalls() {
  CCoreCalls c;
  c.RunSaveMode = [] { g_CoreLog.push_back("RunSaveMode"); return 1; };
  c.RunLoadMode = [] { g_CoreLog.push_back("RunLoadMode"); return 0; };
  c.RunCGMode = [] { g_CoreLog.push_back("RunCGMode"); };
  c.RunHMode = [] { g_CoreLog.push_back("RunHMode"); };
  c.RunBGMMode = [] { g_CoreLog.push_back("RunBGMMode"); };
  c.RunEndMode = [] { g_CoreLog.push_back("RunEndMode"); };
  c.RunConfigMode = [] { g_CoreLog.push_back("RunConfigMode"); return 1; };
  c.RunMovieMode = [](const char* path, int x, int y) {
    g_CoreLog.push_back("RunMovieMode(" + std::string(path) + "," + std::to_string(x) + "," +
                        std::to_string(y) + ")");
  };
  c.RunMsgBox = [](int) { g_CoreLog.push_back("RunMsgBox"); return 1; };
  c.QuickSave = [] { g_CoreLog.push_back("QuickSave"); };
  c.QuickLoad = [] { g_CoreLog.push_back("QuickLoad"); return 0; };
  c.BackToTitle = [] { g_CoreLog.push_back("BackToTitle"); };
  c.SetMode01Var = [] { g_CoreLog.push_back("SetMode01Var"); };
  c.AviPlay = [](const char* path) { g_CoreLog.push_back("AviPlay(" + std::string(path) + ")"); return 0; };
  c.AviStop = [] { g_CoreLog.push_back("AviStop"); return 0; };
  return c;
}

// Hands every message to the platform's default handling, so the window adds no behaviour of its
// own.
LRESULT PlainProc(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  return plat::Get().DefWindowProc(hwnd, msg, w, l);
}

class GeneralCommandsTest : public ScriptHarness {
 protected:
  void SetUp() override {
    ScriptHarness::SetUp();
    // The table is copied before RegisterCommandHandlers overwrites it, so that TearDown can
    // restore it.
    std::copy(std::begin(g_apfnCommand), std::end(g_apfnCommand), m_SavedHandlers);
    RegisterCommandHandlers();
    plat::WindowDesc d;
    d.className = "QEL";
    d.title = "start";
    d.width = 1024;
    d.height = 600;
    d.proc = PlainProc;
    m_hOldMain = g_hMainWnd;
    g_hMainWnd = Platform().CreateWindow(d);
    // Title and caption start empty, so no text carries over from an earlier test.
    g_szTitle[0] = g_szCaption[0] = '\0';
    g_CoreLog.clear();
    g_CoreCalls = RecordingCoreCalls();
  }
  void TearDown() override {
    // The table and the globals are shared by the whole test program: leave them as found.
    std::copy(std::begin(m_SavedHandlers), std::end(m_SavedHandlers), g_apfnCommand);
    g_CoreCalls = CCoreCalls{};
    ClearBacklog();
    g_hMainWnd = m_hOldMain;
    ScriptHarness::TearDown();
  }

  // Runs the lines of "::START / lines / ::END", stopping early when one waits.
  ScriptTrace RunLines(const std::string& lines) {
    WriteScript("main", "::START\n" + lines + "\n::END\n");
    Load("main");
    // One step per line: for example, "a\nb" contains one newline and runs 2 steps.
    return Run(static_cast<int>(std::count(lines.begin(), lines.end(), '\n')) + 1);
  }
  static void DefFloat(const char* name, float value) {
    // Used to pass "!name" float arguments to commands.
    VarListAppend(name, &g_ScriptRoot.m_pVars, VT_FLOAT, &value);
  }
  // The title comes back from the platform as Shift-JIS and is converted to UTF-8 to compare with
  // the u8 literals.
  std::string WindowText() { return plat::SjisToUtf8(Platform().WindowTitle(g_hMainWnd)); }

 private:
  CommandHandler m_SavedHandlers[kCommandCount] = {};
  HWND m_hOldMain = nullptr;
};

// Each code named "dummy" must map to DoNothing. The listed commands then run with skip state 8
// and must show no box and not wait. x becoming 1 shows that the last line was reached.
TEST_F(GeneralCommandsTest, EveryCodeWithoutACommandDoesNothing) {
  for (int code = kFirstScriptCommand; code < kCommandCount - 1; ++code)
    if (std::strcmp(g_aCommandNames[code], "dummy") == 0) {
      EXPECT_EQ(g_apfnCommand[code], DoNothing) << code;
    }
  g_nSkipState = 8;
  DefInt("x", 0);
  ScriptTrace t = RunLines("menu(1)\nsnap\nset(1,2)\nlayer\nmsg\ncall\nret\nsave(1)\nload(1)\n"
                           "anm\nss\nbgm(\"a\")\nenv\nse\nprint(\"x\")\nslct\nofs\nscroll\nmove\n"
                           "udwait\nssset\nssreset\nsson\nssoff\nanmon\nanmoff\nanmenable\nanmdisable\n%x=1");
  EXPECT_TRUE(t.boxes.empty());
  EXPECT_EQ(t.pending, 0u);
  EXPECT_EQ(IntVar("x"), 1);
}

TEST_F(GeneralCommandsTest, TitleAndCaption) {
  struct Case {
    const char8_t* line;
    const char8_t* window;
  };
  const Case cases[] = {
      {u8"title(\"夜の庭\")", u8"夜の庭"},
      {u8"memo(\"第一話\")", u8"夜の庭 － 第一話"},
      {u8"memo(\"\")", u8"夜の庭"},  // an empty caption restores the plain title
      {u8"memo(\"朝\")", u8"夜の庭 － 朝"},
      {u8"title(\"Garden\")", u8"Garden"},  // a new title drops the caption
      {u8"memo(12)", u8"Garden － 12"},     // a number is shown as its digits
  };
  for (const Case& c : cases) {
    RunLines(reinterpret_cast<const char*>(c.line));
    EXPECT_EQ(WindowText(), reinterpret_cast<const char*>(c.window)) << reinterpret_cast<const char*>(c.line);
  }
  // The number given to memo is stored in the caption as its digits.
  EXPECT_STREQ(g_szCaption, "12");
}

TEST_F(GeneralCommandsTest, LongTitlesAreCutBetweenCharacters) {
  std::u8string forty;
  for (int i = 0; i < 40; ++i) forty += u8"あ";
  RunLines("title(\"" + std::string(reinterpret_cast<const char*>(forty.c_str())) + "\")");
  EXPECT_EQ(std::strlen(g_szTitle), 78u);  // 39 characters: the 40th would leave no terminator
  RunLines("memo(\"" + std::string(reinterpret_cast<const char*>(forty.c_str())) + "\")");
  // 62 bytes is 31 two-byte characters, so the caption holds fewer characters than the title and
  // is also cut between characters.
  EXPECT_EQ(std::strlen(g_szCaption), 62u);
}

// exit posts WM_CLOSE to the main window instead of closing it directly, so the test drains the
// queue looking for that message.
TEST_F(GeneralCommandsTest, ExitAsksTheWindowToClose) {
  RunLines("exit");
  plat::Message m;
  bool closed = false;
  while (Platform().PeekMessage(&m)) closed |= m.message == WM_CLOSE && m.hwnd == g_hMainWnd;
  EXPECT_TRUE(closed);
}

// The four switches act only in text mode 0, and other modes leave both flags at their start
// value. For example, {0, savedisable, 0, 1, 1} takes save from 1 to 0 and leaves load at 1.
TEST_F(GeneralCommandsTest, SaveAndLoadSwitchesActOnlyInTextModeZero) {
  struct Case {
    int mode;
    const char* command;
    int save, load;  // afterwards, both starting at `start`
    int start;
  };
  const Case cases[] = {
      {0, "savedisable", 0, 1, 1}, {0, "loaddisable", 1, 0, 1}, {0, "saveenable", 1, 0, 0},
      {0, "loadenable", 0, 1, 0},  {1, "saveenable", 0, 0, 0},  {1, "savedisable", 1, 1, 1},
      {2, "loaddisable", 1, 1, 1}, {3, "loadenable", 0, 0, 0},
  };
  for (const Case& c : cases) {
    m_Core.m_bSaveEnabled = m_Core.m_bLoadEnabled = c.start;
    RunLines("mode(" + std::to_string(c.mode) + ")\n" + c.command);
    EXPECT_EQ(g_nTextMode, c.mode);
    EXPECT_EQ(m_Core.m_bSaveEnabled, c.save) << c.mode << " " << c.command;
    EXPECT_EQ(m_Core.m_bLoadEnabled, c.load) << c.mode << " " << c.command;
  }
}

TEST_F(GeneralCommandsTest, SkipSwitchesAndReadColouring) {
  RunLines("skipdisable");
  EXPECT_EQ(g_nSkipState, 0);
  RunLines("skipenable");
  EXPECT_EQ(g_nSkipState, 1);
  // Any non-zero argument turns read colouring on: 7 gives 1.
  RunLines("readal(0)");
  EXPECT_EQ(m_Core.m_bReadColour, 0);
  RunLines("readal(7)");
  EXPECT_EQ(m_Core.m_bReadColour, 1);
}

// pause waits in skip states 0 and 1, but not in 2, 4 or 8. In every state it clears m_bStepAgain.
TEST_F(GeneralCommandsTest, PauseStopsOnlyTextThatIsNotFinishedOrSkipped) {
  const struct {
    int skip;
    uint32_t pending;
  } cases[] = {{0, PND_PAUSE}, {1, PND_PAUSE}, {2, 0}, {4, 0}, {8, 0}};
  for (const auto& c : cases) {
    WriteScript("main", "::START\npause\n%x=1\n::END\n");
    // Each case restarts the harness, then defines x and loads the script again, so no state
    // carries over.
    Restart();
    DefInt("x", 0);
    Load("main");
    g_nSkipState = c.skip;
    ScriptTrace t = Step();
    EXPECT_EQ(t.pending, c.pending) << c.skip;
    EXPECT_EQ(m_Core.m_bStepAgain, 0) << "a pause ends the frame's steps";
  }
}

// wait records the current time and the length. A negative length becomes 0, a float is truncated,
// a text is read as its number, no argument gives 0, and the largest int is kept.
TEST_F(GeneralCommandsTest, WaitSetsItsStartAndLength) {
  const struct {
    const char* line;
    uint32_t ms;
  } cases[] = {
      {"wait(500)", 500}, {"wait(0)", 0},
      {"wait(-5)", 0},               // a negative wait is none
      {"wait(!f)", 2},               // a float is truncated
      {"wait(\"1200\")", 1200},      // a text by its number
      {"wait", 0},
      {"wait(2147483647)", 2147483647u},
  };
  DefFloat("f", 2.9f);
  for (const auto& c : cases) {
    // Advancing 37 ms per case gives each case a different start time.
    Platform().Advance(37);
    const uint32_t now = Platform().Now();
    ScriptTrace t = RunLines(c.line);
    EXPECT_EQ(t.pending, PND_TIMEWAIT) << c.line;
    EXPECT_EQ(g_dwWaitStart, now) << c.line;
    EXPECT_EQ(g_dwWaitTime, c.ms) << c.line;
  }
}

// reg receives the zero-based index of the best argument, and on a tie the earlier argument wins.
// For example, max(3,7,7) gives 1, and no argument gives 0.
TEST_F(GeneralCommandsTest, MaxAndMinGiveTheIndexOfTheFirstBest) {
  const struct {
    const char* line;
    int32_t reg;
  } cases[] = {
      {"max(3,7,7)", 1}, {"min(3,7,7)", 0}, {"min(5,2,2)", 1}, {"max()", 0}, {"min()", 0},
      {"max(4)", 0}, {"max(-1,5)", 1}, {"min(-1,5)", 0},
      {"max(1,2,3,4,5,6,7,8,9,10)", 9},
      // Floats and mixed arguments compare by value, not by their bits.
      {"max(!m2,!m1)", 1}, {"min(!m2,!m1)", 0}, {"max(2,!h)", 0}, {"min(2,!h)", 1},
      {"max(\"12\",3)", 0},
  };
  DefFloat("m2", -2.0f);
  DefFloat("m1", -1.0f);
  DefFloat("h", 1.5f);
  for (const auto& c : cases) {
    RunLines(c.line);
    EXPECT_EQ(IntVar("reg"), c.reg) << c.line;
  }
}

// Texts may use full-width digits and signs and a hex prefix. Reading stops at the first
// non-digit, and the result is saturated. An argument that is not a text gives 0.
TEST_F(GeneralCommandsTest, NumReadsTexts) {
  const struct {
    const char8_t* arg;
    int32_t reg;
  } cases[] = {
      {u8"\"－１２\"", -12}, {u8"\"０ｘ１Ｆ\"", 31}, {u8"\"0x1F\"", 31}, {u8"\"~0\"", -1},
      {u8"\"-0x10\"", -16},  {u8"\"42abc\"", 42},      {u8"\"abc\"", 0},
      {u8"\"99999999999\"", 2147483647},   // saturated to 32 bits
      {u8"\"-99999999999\"", -2147483647},  // the sign is taken off before the digits
      {u8"7", 0},                            // not a text: the full-width zero
      {u8"", 0},
  };
  for (const auto& c : cases) {
    const std::string line = "num(" + std::string(reinterpret_cast<const char*>(c.arg)) + ")";
    RunLines(line);
    EXPECT_EQ(IntVar("reg"), c.reg) << line;
  }
}

// reg receives a text ("$" in the trace). A text argument or no argument gives a full-width zero,
// and a float is written with six decimals.
TEST_F(GeneralCommandsTest, StrGivesFullWidthText) {
  const struct {
    const char* arg;
    const char8_t* reg;
  } cases[] = {
      {"12", u8"１２"}, {"-3", u8"－３"}, {"0", u8"０"}, {"\"ab\"", u8"０"}, {"", u8"０"},
      {"!h", u8"１．５０００００"},
  };
  DefFloat("h", 1.5f);
  for (const auto& c : cases) {
    ScriptTrace t = RunLines("str(" + std::string(c.arg) + ")");
    EXPECT_EQ(t.reg, "$" + std::string(reinterpret_cast<const char*>(c.reg))) << c.arg;
  }
}

// What rand gives when seeded with `seconds`.
int32_t DrawAt(uint32_t seconds, int64_t divisor) {
  // One linear congruential step from the seed. Bits 16 to 30 give a value from 0 to 32767, which
  // is reduced modulo the divisor, and a divisor of 0 gives 0.
  const uint32_t seed = seconds * 214013u + 2531011u;
  return divisor == 0 ? 0 : static_cast<int32_t>(((seed >> 16) & 0x7FFF) % divisor);
}

// rand(n) draws modulo n + 1. The seed comes from the clock in seconds, so any second between the
// reads before and after may have been used.
TEST_F(GeneralCommandsTest, RandDrawsFromTheClockSeed) {
  const int32_t args[] = {9, 0, 1, 32767, 2147483647, -1, -5};
  for (int32_t n : args) {
    const uint32_t before = plat::TimeSeconds();
    RunLines("rand(" + std::to_string(n) + ")");
    const uint32_t after = plat::TimeSeconds();
    const int32_t got = IntVar("reg");
    bool matched = false;
    // The sum is widened to 64 bits, so 2147483647 + 1 does not overflow. For -5 the divisor is
    // -4, and the C++ remainder keeps the dividend's sign, giving 0..3.
    for (uint32_t s = before; s <= after; ++s) matched |= got == DrawAt(s, int64_t{n} + 1);
    EXPECT_TRUE(matched) << "rand(" << n << ") gave " << got;
  }
  RunLines("rand(-1)");
  EXPECT_EQ(IntVar("reg"), 0) << "a divisor of 0 gives 0";
}

TEST_F(GeneralCommandsTest, RandRefusesAnythingButAnInt) {
  DefFloat("h", 1.5f);
  for (const char* arg : {"!h", "\"3\"", ""}) {
    // reg is set to 77 first, so a refused call can be seen leaving it alone.
    SetResultInt(77);
    ExpectBoxes(1);
    ScriptTrace t = RunLines("rand(" + std::string(arg) + ")");
    ASSERT_EQ(t.boxes.size(), 1u) << arg;
    EXPECT_EQ(t.boxes[0].caption, reinterpret_cast<const char*>(u8"デバッグ"));
    EXPECT_EQ(t.boxes[0].text, reinterpret_cast<const char*>(u8"randコマンドの引数が不正です。"));
    EXPECT_EQ(t.reg, "%77") << "reg unchanged";
  }
}

// clrbacklog empties the backlog list, both counters and the log line. It also moves the cursor
// back to the window origin (10, 20) and sets the column and line to 0.
TEST_F(GeneralCommandsTest, ClrBacklogForgetsTheBacklogAndThePage) {
  VarListAppend("1", &g_pBacklogList, VT_BACKLOG, "one");
  g_nBacklogSeq = 1;
  g_nBacklogLines = 3;
  m_Window.m_nOriginX = 10;
  m_Window.m_nOriginY = 20;
  m_Window.m_nCursorX = 300;
  m_Window.m_nCursorY = 90;
  m_Window.m_nColumn = 5;
  m_Window.m_nLine = 2;
  std::strcpy(g_pLogLine, "text");
  RunLines("clrbacklog");
  EXPECT_EQ(g_pBacklogList, nullptr);
  EXPECT_EQ(g_nBacklogSeq, 0);
  EXPECT_EQ(g_nBacklogLines, 0);
  EXPECT_EQ(m_Window.m_nCursorX, 10);
  EXPECT_EQ(m_Window.m_nCursorY, 20);
  EXPECT_EQ(m_Window.m_nColumn, 0);
  EXPECT_EQ(m_Window.m_nLine, 0);
  EXPECT_STREQ(g_pLogLine, "");
}

// backtitle leaves the script at TITLE's START and waiting, with skip state 1, only "top" on the
// stack, the backlog cleared and the caption dropped. The frame procedure becomes MsgSystemReset,
// and the core is asked to stop the AVI and then to set the mode variable.
TEST_F(GeneralCommandsTest, BacktitleRestartsTheTitleScript) {
  WriteScript("TITLE", "::START\n%t=1\n::END\n");
  WriteScript("main", "::START\n::scene\ntitle(\"Garden\")\nmemo(\"Night\")\nbacktitle\n%x=1\n::END\n");
  Load("main");
  DefInt("t", 0);
  DefInt("x", 0);
  int32_t zero = 0;
  // An extra stack entry, so the test can see that backtitle discards it.
  VarListAppend("wh", &g_ScriptRoot.m_pStack, VT_INT, &zero);
  VarListAppend("1", &g_pBacklogList, VT_BACKLOG, "one");
  g_nBacklogSeq = 4;
  std::strcpy(g_pLogLine, "text");
  g_nSkipState = 8;
  g_pfnFrameProc = MsgFrameTick;
  ScriptTrace t = Run();
  EXPECT_EQ(t.pending, PND_MOVIE);
  EXPECT_EQ(g_nSkipState, 1);
  EXPECT_EQ(t.file, "TITLE");
  EXPECT_EQ(t.section, "START");
  EXPECT_EQ(t.subLabel, "");
  EXPECT_EQ(t.stack, std::vector<std::string>{"top"});
  EXPECT_EQ(g_pBacklogList, nullptr);
  EXPECT_EQ(g_nBacklogSeq, 0);
  EXPECT_STREQ(g_pLogLine, "");
  EXPECT_EQ(WindowText(), "Garden");
  EXPECT_EQ(g_pfnFrameProc, MsgSystemReset);
  EXPECT_EQ(g_CoreLog, (std::vector<std::string>{"AviStop", "SetMode01Var"}));
  EXPECT_FALSE(ReadFile("save/readal.dat").empty()) << "the read marks are saved";
  // The title script runs from its start once the wait is released.
  Run(1);
  EXPECT_EQ(IntVar("t"), 1);
  EXPECT_EQ(IntVar("x"), 0);
}

// Codes 1 to 9 each call exactly one core function, codes 0, 10, 12 and -1 call none, and no code
// opens anything outside the program.
TEST_F(GeneralCommandsTest, FloatStartsTheSystemFunctions) {
  const struct {
    int code;
    std::vector<std::string> calls;
  } cases[] = {
      {1, {"RunSaveMode"}}, {2, {"RunLoadMode"}}, {3, {"RunCGMode"}}, {4, {"RunHMode"}},
      {5, {"RunBGMMode"}},  {6, {"RunEndMode"}},  {7, {"QuickSave"}}, {8, {"QuickLoad"}},
      {9, {"RunConfigMode"}}, {0, {}}, {10, {}}, {12, {}}, {-1, {}},
  };
  for (const auto& c : cases) {
    g_CoreLog.clear();
    RunLines("float(" + std::to_string(c.code) + ")");
    EXPECT_EQ(g_CoreLog, c.calls) << c.code;
  }
  EXPECT_TRUE(Platform().ExternalOpens().empty());
}

// Without a core behind it every function is missing: the script goes on
// with its next line, and nothing waits or asks.
TEST_F(GeneralCommandsTest, FloatWithoutACoreDoesNothing) {
  // Every function is left empty. Each code is followed by an assignment that must still run.
  g_CoreCalls = CCoreCalls{};
  DefInt("x", 0);
  for (int code = 0; code <= 12; ++code) {
    const ScriptTrace t = RunLines("float(" + std::to_string(code) + ")\n%x=" + std::to_string(code + 100));
    EXPECT_EQ(IntVar("x"), code + 100) << code;
    EXPECT_EQ(t.pending, 0u) << code;
    EXPECT_TRUE(t.boxes.empty()) << code;
  }
  EXPECT_TRUE(Platform().ExternalOpens().empty());
}

// float(11, text) opens only http or https addresses that have a host, or files that exist inside
// the game folder. A file is opened by its full path, with case and backslashes resolved to the
// real file. Other schemes, absolute paths, parent steps, drive names, wildcards, folders, missing
// files and the empty text open nothing.
TEST_F(GeneralCommandsTest, FloatOpensOnlyWebAddressesAndGameFiles) {
  WriteFile("docs/readme.txt", "read me");
  WriteFile("manual.html", "<p>");
  const struct {
    const char* target;
    std::string opened;  // empty: refused
  } cases[] = {
      {"https://example.org/news?id=1", "https://example.org/news?id=1"},
      {"HTTP://example.org/", "HTTP://example.org/"},
      {"manual.html", TempDir() + "manual.html"},
      {"docs/readme.txt", TempDir() + "docs/readme.txt"},
      {"DOCS\\README.TXT", TempDir() + "docs/readme.txt"},
      {"http://", ""},
      {"https:///etc/passwd", ""},
      {"ftp://example.org/x", ""},
      {"file:///etc/passwd", ""},
      {"mailto:a@example.org", ""},
      {"/etc/passwd", ""},
      {"../readme.txt", ""},
      {"docs/../manual.html", ""},
      {"C:\\manual.html", ""},
      {"*.html", ""},
      {"docs", ""},  // a folder, not a file
      {"missing.txt", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    Restart();
    DefText("t", c.target);
    // The platform's list of opens grows across cases, so each case compares against the count
    // taken before it.
    const size_t before = Platform().ExternalOpens().size();
    RunLines("float(11,$t)");
    const auto opens = Platform().ExternalOpens();
    if (c.opened.empty()) {
      EXPECT_EQ(opens.size(), before) << c.target;
    } else {
      ASSERT_EQ(opens.size(), before + 1) << c.target;
      EXPECT_EQ(opens.back(), c.opened) << c.target;
    }
  }
}

// The font is remade only when the size or a colour changes. The shadow stores its offset in the
// top byte, so offset 2 with colour 0x000080 gives 0x02000080. Offset 0 leaves the shadow as it
// was.
TEST_F(GeneralCommandsTest, FntChangesTheFontOnlyWhenSomethingDiffers) {
  g_nFontSize = 20;
  g_crText = 0xFFFFFF;
  g_crShadow = 0x01000000;
  const struct {
    const char* line;
    int size;
    COLORREF text, shadow;
    bool remade;
  } cases[] = {
      {"fnt(20,0xFFFFFF,1,0)", 20, 0xFFFFFF, 0x01000000, false},  // all as they are
      {"fnt(20,0xFFFFFF,0,0x123456)", 20, 0xFFFFFF, 0x01000000, false},  // offset 0 keeps the shadow
      {"fnt(24,0xFFFFFF,0,0x123456)", 24, 0xFFFFFF, 0x01000000, true},
      {"fnt(24,0x00FF00,2,0x000080)", 24, 0x00FF00, 0x02000080, true},
      {"fnt(24,0x00FF00,3,0x000080)", 24, 0x00FF00, 0x03000080, true},
  };
  for (const auto& c : cases) {
    // -1 marks the width as not remade, because any remake overwrites it.
    g_nFontWidth = -1;
    RunLines(c.line);
    EXPECT_EQ(g_nFontSize, c.size) << c.line;
    EXPECT_EQ(g_crText, c.text) << c.line;
    EXPECT_EQ(g_crShadow, c.shadow) << c.line;
    EXPECT_EQ(g_nFontWidth != -1, c.remade) << c.line;
  }
}

// avi waits, then plays the program folder plus the name plus ".avi". A name that leads outside
// the folder plays nothing, but the command still waits.
TEST_F(GeneralCommandsTest, AviWaitsAndPlaysFromTheGameFolder) {
  const std::string folder = plat::ProgramFolder();
  ScriptTrace t = RunLines("avi(\"op\")");
  EXPECT_EQ(t.pending, PND_MOVIE);
  EXPECT_EQ(g_CoreLog, std::vector<std::string>{"AviPlay(" + folder + "op.avi)"});
  g_CoreLog.clear();
  t = RunLines("avi(\"../op\")");
  EXPECT_EQ(t.pending, PND_MOVIE) << "a click still ends the wait";
  EXPECT_TRUE(g_CoreLog.empty()) << "a name outside the folder is missing";
}

// movie plays a file from the folder's movie directory, adding ".mpg" when the name has no
// extension and keeping ".avi". A name outside the folder makes no call and shows one box naming
// the path.
TEST_F(GeneralCommandsTest, MovieRunsTheMovieScreen) {
  const std::string folder = plat::ProgramFolder();
  const struct {
    const char* line;
    std::vector<std::string> calls;
  } cases[] = {
      {"movie(\"op\",10,20)", {"RunMovieMode(" + folder + "movie/op.mpg,10,20)"}},
      {"movie(\"ed.avi\")", {"RunMovieMode(" + folder + "movie/ed.avi,0,0)"}},
      {"movie(\"\")", {"RunMovieMode(" + folder + "movie/.mpg,0,0)"}},  // the empty name gets the extension
  };
  for (const auto& c : cases) {
    g_CoreLog.clear();
    RunLines(c.line);
    EXPECT_EQ(g_CoreLog, c.calls) << c.line;
  }
  // A name outside the folder is a missing movie, and told as one.
  for (const char* name : {"../op", "/tmp/op"}) {
    g_CoreLog.clear();
    ExpectBoxes(1);
    ScriptTrace t = RunLines("movie(\"" + std::string(name) + "\",0,0)");
    EXPECT_TRUE(g_CoreLog.empty()) << name;
    ASSERT_EQ(t.boxes.size(), 1u) << name;
    EXPECT_EQ(t.boxes[0].text, reinterpret_cast<const char*>(u8"ムービーの読み込みエラーです。\n") + folder + "movie/" +
                                   name + ".mpg");
  }
}

}  // namespace
