/*
 * Drives the variable command handlers in the shared command table directly. Run copies the rest
 * of a command's line into the text buffer, aims the script reader at it and calls the handler by
 * its code; RunExpecting also checks exactly which message boxes that run raised. SetUp saves the
 * table before registering the variable commands, and TearDown restores it, frees the global list
 * and clears the read pointer. Show renders a node as a type sign and its value so whole lists
 * compare as one string, and Reg shows the head of the root variable list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file.h"
#include "scenario/commands/command_table.h"
#include "scenario/saved/global_vars.h"
#include "scenario/text/text_buffer.h"
#include "scenario/script/token_reader.h"
#include "scenario/script/variable_commands.h"
#include "tests/scenario/script_test_fixture.h"

namespace {

class VariableCommandsTest : public ScriptTest {
 protected:
  // "reg" is declared first so it is the head of the root list, the node the commands leave their
  // results in and Reg reads; the handler table is copied before registration overwrites it.
  void SetUp() override {
    ScriptTest::SetUp();
    DefInt("reg", 0);
    std::copy(std::begin(g_apfnCommand), std::end(g_apfnCommand), m_SavedHandlers);
    RegisterVariableCommands();
  }
  void TearDown() override {
    // The table is shared by the whole test program: leave it as found.
    std::copy(std::begin(m_SavedHandlers), std::end(m_SavedHandlers), g_apfnCommand);
    // The base teardown frees only the root and constant lists, so the globals written by these
    // tests are freed here.
    VarListFree(&g_pGlobalVarList);
    g_ScriptRoot.m_pRead = nullptr;
    ScriptTest::TearDown();
  }

  // As the interpreter hands a variable command the rest of its line.
  static void Run(int code, const std::string& rest) {
    // The text is cut to kTextBufSize - 1 bytes, and the handler reads its arguments from the
    // buffer through m_pRead.
    std::snprintf(g_pTextBuf, kTextBufSize, "%s", rest.c_str());
    g_ScriptRoot.m_pRead = g_pTextBuf;
    g_apfnCommand[code]();
  }
  // Runs and expects exactly the boxes given (UTF-8 texts), all with `caption`.
  void RunExpecting(int code, const std::string& rest, const std::vector<std::string>& texts,
                    const char8_t* caption = u8"デバッグ") {
    // Boxes are counted before the run so only those it raises are compared, and exactly as many
    // as expected are let through, each answered OK.
    const size_t before = Platform().Boxes().size();
    AllowBoxes(texts.size());
    Run(code, rest);
    const std::vector<std::string> all = Texts();
    ASSERT_EQ(all.size(), before + texts.size()) << rest;
    EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()), texts) << rest;
    for (size_t i = before; i < all.size(); ++i) EXPECT_EQ(Captions()[i], U8(caption));
  }

  // "type value" of a node, as text; "-" for none.
  static std::string Show(CVarNode* n) {
    if (!n) return "-";
    switch (n->m_nType) {
      case VT_INT: return "%" + std::to_string(VarInt(n));
      case VT_FLOAT: return "!" + std::to_string(VarFloat(n));
      case VT_STRING: return "$" + std::string(VarText(n));
      case VT_LIST: {
        std::string out = "*";
        for (CVarNode* e = n->m_pList; e; e = e->m_pNext) out += "[" + std::string(e->m_szName) + Show(e) + "]";
        return out;
      }
      default: return "?";
    }
  }
  static std::string Reg() { return Show(g_ScriptRoot.m_pVars); }
  static std::string Var(const char* name) { return Show(FindRootVar(name)); }
  static std::string Global(const char* name) { return Show(VarListFind(&g_pGlobalVarList, name)); }

 private:
  CommandHandler m_SavedHandlers[kCommandCount] = {};
};

TEST_F(VariableCommandsTest, EveryVariableCodeHasAHandler) {
  // After CMD_NOP and CMD_PICK run, the register still holds "%0".
  for (int code = 0; code < kFirstScriptCommand; ++code) EXPECT_NE(g_apfnCommand[code], nullptr) << code;
  Run(CMD_NOP, "(1)");
  Run(CMD_PICK, "(\"q\")");
  EXPECT_EQ(Reg(), "%0");
}

TEST_F(VariableCommandsTest, VarDeclaresEachSignedName) {
  // Each sign chooses a type, % int, $ text and ! float, and a new variable starts at zero or the
  // empty text.
  RunExpecting(CMD_VAR, "%a,$b,!c", {});
  EXPECT_EQ(Var("a"), "%0");
  EXPECT_EQ(Var("b"), "$");
  EXPECT_EQ(Var("c"), "!0.000000");
  // a is set to 9 so the redeclaration below can be seen to leave its value.
  VarInt(FindRootVar("a")) = 9;
  // The second declaration is reported; the first variable stays the one found.
  RunExpecting(CMD_VAR, "%d,%d", {U8(u8"変数 d が再宣言されました。")});
  EXPECT_EQ(Var("d"), "%0");
  RunExpecting(CMD_VAR, "%a", {U8(u8"変数 a が再宣言されました。")});
  EXPECT_EQ(Var("a"), "%9");
  // A bad sign is reported and that name skipped, but declaring goes on with the next name, f.
  RunExpecting(CMD_VAR, "#e,%f", {U8(u8"変数eの宣言に不正な識別子が使用されています。")});
  EXPECT_EQ(Var("e"), "-");
  EXPECT_EQ(Var("f"), "%0");
}

TEST_F(VariableCommandsTest, DefNeverTakesEffectInAStatement) {
  // The blanks are gone before the keyword is read: "def N 5" becomes "defN5".
  const char* line = "defN5";
  char keyword[kTokenBufSize];
  // LookupCommand matches no command in "defN5" and returns -1.
  EXPECT_EQ(LookupCommand(&line, keyword, nullptr), -1);
  // Given its text with the blanks, def declares.
  RunExpecting(CMD_DEF, "N 5", {});
  RunExpecting(CMD_DEF, "T \"abc\"", {});
  EXPECT_EQ(Var("N"), "%5");
  EXPECT_EQ(Var("T"), "$abc");
  // A second def of N is reported and N keeps 5.
  RunExpecting(CMD_DEF, "N 6",
               {U8(u8"定数 N が再宣言されているか、同じ名前の変数が存在します。")});
  EXPECT_EQ(Var("N"), "%5");
}

TEST_F(VariableCommandsTest, DebugShowsValuesOnlyWhileDbgIsSet) {
  DefInt("n", 5);
  DefText("s", "abc");
  DefFloat("f", 1.5f);
  VarListAppend("L", &g_ScriptRoot.m_pVars, VT_LIST, nullptr);
  RunExpecting(CMD_DEBUG, "(%n)", {});  // no "dbg"
  DefInt("dbg", 0);
  // dbg declared but 0 still shows nothing.
  RunExpecting(CMD_DEBUG, "(%n)", {});
  VarInt(FindRootVar("dbg")) = 1;
  const struct {
    const char* text;
    const char8_t* shown;
  } cases[] = {
      {"(%n)", u8"整数変数 n の値は 5 です。"},
      {"($s)", u8"文字列変数 s の値は abc です。"},
      {"(!f)", u8"整数変数 f の値は 1.500000 です。"},
      {"(%L)", u8"L は表示できません。"},
      {"(%q)", u8"変数 q は宣言されていません。"},
      {"(\"hello\")", u8"hello"},
      {"(-12)", u8"-12"},
      {"(0x10)", u8"16"},
  };
  // Each case raises one box with the debug caption; a literal text or number shows as its value,
  // the hex 0x10 as 16.
  for (const auto& c : cases) RunExpecting(CMD_DEBUG, c.text, {U8(c.shown)}, u8"debugコマンド実行");
  RunExpecting(CMD_DEBUG, "%n", {});  // no parenthesis: passed over
}

TEST_F(VariableCommandsTest, QueueTakesAQuotedTextVariable) {
  DefText("s", "hello");
  // The second argument names, in quotes, the variable whose value starts the queue; the element
  // is named "que" and holds that value, "hello".
  RunExpecting(CMD_QUE, "(\"q\",\"s\")", {});
  EXPECT_EQ(Var("q"), "*[que$hello]");
  // DEQUE moves the head element into the register, which takes the element's type: "$hello" where
  // "%0" was.
  RunExpecting(CMD_DEQUE, "(\"q\")", {});
  EXPECT_EQ(Reg(), "$hello");
  EXPECT_EQ(Var("q"), "*");
  RunExpecting(CMD_DEQUE, "(\"q\")", {});  // empty: the register stays
  EXPECT_EQ(Reg(), "$hello");
  RunExpecting(CMD_ENQUE, "(\"q\",\"s\")", {});
  EXPECT_EQ(Var("q"), "*[que$hello]");
}

TEST_F(VariableCommandsTest, QueueOrderAndStackOrder) {
  DefInt("v1", 1);
  DefInt("v2", 2);
  DefInt("v3", 3);
  Run(CMD_QUE, "(\"q\",\"v1\")");
  Run(CMD_ENQUE, "(\"q\",\"v2\",\"v3\")");
  Run(CMD_STACK, "(\"st\",\"v1\")");
  Run(CMD_PUSH, "(\"st\",\"v2\",\"v3\")");
  EXPECT_EQ(Var("st"), "*[stack%1][stack%2][stack%3]");
  std::string taken;
  // DEQUE takes from the head and POP from the tail, so the values come out 1, 2, 3 and then 3, 2,
  // 1, and both lists end empty.
  for (int i = 0; i < 3; ++i) {
    Run(CMD_DEQUE, "(\"q\")");
    taken += Reg();
  }
  for (int i = 0; i < 3; ++i) {
    Run(CMD_POP, "(\"st\")");
    taken += Reg();
  }
  EXPECT_EQ(taken, "%1%2%3%3%2%1");
  EXPECT_EQ(Var("q"), "*");
  EXPECT_EQ(Var("st"), "*");
  Run(CMD_POOL, "(\"p\",\"v2\")");
  EXPECT_EQ(Var("p"), "*[pool%2]");
}

TEST_F(VariableCommandsTest, ContainerErrors) {
  DefInt("n", 7);
  DefText("s", "x");
  Run(CMD_QUE, "(\"q\",\"s\")");
  Run(CMD_STACK, "(\"st\",\"s\")");
  Run(CMD_POOL, "(\"p\",\"s\")");
  // A redeclared container, a missing first value, and a container that is not declared, or like n
  // is not a list, each raise one box.
  const struct {
    int code;
    const char* text;
    const char8_t* shown;
  } cases[] = {
      {CMD_QUE, "(\"q\",\"s\")", u8"キュー変数 q が再宣言されました。"},
      {CMD_STACK, "(\"st\",\"s\")", u8"スタック変数 st が再宣言されました。"},
      {CMD_POOL, "(\"p\",\"s\")", u8"プール変数 p が再宣言されました。"},
      {CMD_QUE, "(\"q2\",\"none\")", u8"キュー変数 q2 の初期値を示す変数 none は未定義です。"},
      {CMD_STACK, "(\"st2\",\"none\")", u8"スタック変数 st2 の初期値を示す変数 none は未定義です。"},
      {CMD_POOL, "(\"p2\",\"none\")", u8"プール変数 p2 の初期値を示す変数 none は未定義です。"},
      {CMD_ENQUE, "(\"zz\",\"s\")", u8"キュー変数 zz が宣言されていません。"},
      {CMD_DEQUE, "(\"zz\")", u8"キュー変数 zz が宣言されていません。"},
      {CMD_PUSH, "(\"n\",\"s\")", u8"スタック変数 n が宣言されていません。"},
      {CMD_POP, "(\"n\")", u8"スタック変数 n が宣言されていません。"},
      // The first missing value ends the command: "s" after it is not appended.
      {CMD_ENQUE, "(\"q\",\"none\",\"s\")", u8"変数 none が宣言されていません。"},
  };
  for (const auto& c : cases) RunExpecting(c.code, c.text, {U8(c.shown)});
  // A container whose first value is missing is not declared at all.
  for (const char* name : {"q2", "st2", "p2"}) EXPECT_EQ(Var(name), "-");
  // q kept only its first element: the ENQUE naming "none" stopped before "s".
  EXPECT_EQ(Var("q"), "*[que$x]");
  RunExpecting(CMD_QUE, "(\"q3\")", {});  // no initial value: nothing declared
  EXPECT_EQ(Var("q3"), "-");
}

// A number, a number variable or a number constant is the value itself; a
// text names the variable whose value is taken.
TEST_F(VariableCommandsTest, NumbersAreValuesAndTextsNameVariables) {
  DefInt("ok1", 1);
  DefText("s", "x");
  DefText("x", "xx");
  DefFloat("f", 1.5f);
  DefInt("seven", 7, &g_pConstList);
  RunExpecting(CMD_QUE, "(\"q\",5)", {});
  // Traced: 5 is itself; %ok1 gives 1; -3 and 0x10 give -3 and 16; !f gives 1.5; seven is the
  // constant's 7; $s has the value "x", which names x, so "xx"; the quoted "s" names s, so "x".
  RunExpecting(CMD_ENQUE, "(\"q\",%ok1,-3,0x10,!f,seven,$s,\"s\")", {});
  EXPECT_EQ(Var("q"), "*[que%5][que%1][que%-3][que%16][que!1.500000][que%7][que$xx][que$x]");
  RunExpecting(CMD_STACK, "(\"st\",%ok1)", {});
  RunExpecting(CMD_PUSH, "(\"st\",5)", {});
  EXPECT_EQ(Var("st"), "*[stack%1][stack%5]");
  RunExpecting(CMD_POP, "(\"st\")", {});
  // POP takes 5, the value pushed last.
  EXPECT_EQ(Reg(), "%5");
  // A text that names no variable is shown as it was given.
  RunExpecting(CMD_ENQUE, "(\"q\",\"nothing\",5)", {U8(u8"変数 nothing が宣言されていません。")});
}

TEST_F(VariableCommandsTest, GlobalWritesReadsAndSaves) {
  // A write leaves in the register the global's value before it, -1 for one not yet declared; a
  // value of -1 only reads.
  RunExpecting(CMD_GLOBAL, "(%g,1)", {});
  EXPECT_EQ(Reg(), "%-1");
  EXPECT_EQ(Global("g"), "%1");
  RunExpecting(CMD_GLOBAL, "(%g,5)", {});
  EXPECT_EQ(Reg(), "%1");
  // The save file is removed so the check below can show that a read does not write it again.
  std::remove(PathOf("save/global.dat").c_str());
  RunExpecting(CMD_GLOBAL, "(%g,-1)", {});
  EXPECT_EQ(Reg(), "%5");
  EXPECT_FALSE(plat::FileExists(PathOf("save/global.dat")));  // a read writes nothing
  // Reading an undeclared global gives -1 and declares nothing.
  RunExpecting(CMD_GLOBAL, "(%none,-1)", {});
  EXPECT_EQ(Reg(), "%-1");
  EXPECT_EQ(Global("none"), "-");

  DefInt("n", 0x40400000);  // the bits of 3.0f
  DefText("t", "ab");
  // Traced: "(!f,%n)" puts n's bits into f, which then reads 3.0; "(%g,%n)" copies them to g as
  // 1077936128; "(%g)" returns that and writes 0; "(%s,-1)" reads the text "ab" through an int,
  // its bytes 0x61, 0x62, 0, 0 low byte first giving 0x6261 = 25185; "($s,$t)" writes t's own
  // value.
  const struct {
    const char* text;
    const char* reg;     // after the command
    const char* global;  // the global named in it, after
  } cases[] = {
      {"($s,\"abc\")", "%-1", "$abc"},
      {"($s)", "$abc", "$"},              // no value: the empty text is written
      {"($s,$t)", "$", "$ab"},
      {"(!f,12)", "%-1", "!12.000000"},
      {"(!f,-1)", "!12.000000", "!12.000000"},
      {"(!f,%n)", "!12.000000", "!3.000000"},
      {"(%g,%n)", "%5", "%1077936128"},
      {"(%g)", "%1077936128", "%0"},
      {"(%s,-1)", "%25185", "$ab"},      // a text read as an int: its first bytes
      {"(%g,0x10)", "%0", "%16"},
  };
  for (const auto& c : cases) {
    RunExpecting(CMD_GLOBAL, c.text, {});
    EXPECT_EQ(Reg(), c.reg) << c.text;
    // The name starts after "(" and its sign and runs to the first ',' or ')': "($s,$t)" gives
    // "s".
    std::string name(c.text + 2, std::strcspn(c.text + 2, ",)"));
    EXPECT_EQ(Global(name.c_str()), c.global) << c.text;
  }

  // Reloading from the save file must give back the last written values, so each write saved the
  // file.
  const std::vector<std::string> saved = {Global("g"), Global("s"), Global("f")};
  VarListFree(&g_pGlobalVarList);
  LoadGlobalVars();
  EXPECT_EQ((std::vector<std::string>{Global("g"), Global("s"), Global("f")}), saved);
}

// A text global is read by -1, as a number global is; the quoted text "-1"
// writes, and any other number writes nothing.
TEST_F(VariableCommandsTest, ATextGlobalIsReadByMinusOne) {
  DefInt("m", -1);
  RunExpecting(CMD_GLOBAL, Sjis(u8"($gname,\"花\")"), {});
  std::remove(PathOf("save/global.dat").c_str());
  // Both the literal -1 and an int variable holding -1 read the text global without writing it.
  for (const char* read : {"($gname,-1)", "($gname,%m)"}) {
    RunExpecting(CMD_GLOBAL, read, {});
    EXPECT_EQ(Reg(), Sjis(u8"$花")) << read;
    EXPECT_EQ(Global("gname"), Sjis(u8"$花")) << read;
  }
  EXPECT_FALSE(plat::FileExists(PathOf("save/global.dat")));  // a read writes nothing
  RunExpecting(CMD_GLOBAL, "($none,-1)", {});
  EXPECT_EQ(Reg(), "%-1");
  EXPECT_EQ(Global("none"), "-");

  const struct {
    const char* value;
    const char8_t* shown;
  } refused[] = {{"5", u8"5"}, {"0x10", u8"0x10"}, {"%m0", u8"%m0"}, {"abc", u8"abc"}};
  DefInt("m0", 0);
  // A plain number, a hex number, an int variable and unquoted text are each refused; the box
  // quotes the value as written and the global keeps its text.
  for (const auto& r : refused) {
    RunExpecting(CMD_GLOBAL, std::string("($gname,") + r.value + ")",
                 {U8(u8"文字列のグローバル変数 $gname に値 ") + U8(r.shown) + U8(u8" は書き込めません。")});
    EXPECT_EQ(Global("gname"), Sjis(u8"$花")) << r.value;
  }
  // Refused writes save nothing either.
  EXPECT_FALSE(plat::FileExists(PathOf("save/global.dat")));

  // The quoted text "-1" writes: the global becomes "-1" and the register gets the text it held
  // before.
  RunExpecting(CMD_GLOBAL, "($gname,\"-1\")", {});
  EXPECT_EQ(Reg(), Sjis(u8"$花"));
  EXPECT_EQ(Global("gname"), "$-1");
  RunExpecting(CMD_GLOBAL, "($gname,\"\")", {});
  EXPECT_EQ(Reg(), "$-1");
  VarListFree(&g_pGlobalVarList);
  LoadGlobalVars();
  // The empty text was saved and comes back empty after reloading.
  EXPECT_EQ(Global("gname"), "$");
}

TEST_F(VariableCommandsTest, GlobalErrors) {
  // A missing value variable is reported, yet the global is still declared, at zero or the empty
  // text, as the checks that follow show.
  RunExpecting(CMD_GLOBAL, "(%g,%none)", {U8(u8"globalコマンドの引数変数が存在しません。")});
  EXPECT_EQ(Global("g"), "%0");
  RunExpecting(CMD_GLOBAL, "($t,$none)", {U8(u8"globalコマンドの引数変数が存在しません。")});
  EXPECT_EQ(Global("t"), "$");
  RunExpecting(CMD_GLOBAL, "(x,1)", {U8(u8"グローバル変数xの宣言に型識別子がありません。")});
  // None of these is a type sign: each is reported whether or not a value follows, and nothing is
  // declared.
  for (const char* sign : {"&", "#", "*", "@", "-"}) {
    RunExpecting(CMD_GLOBAL, std::string("(") + sign + "y,5)",
                 {U8(u8"グローバル変数") + sign + U8(u8"yの宣言に型識別子がありません。")});
    RunExpecting(CMD_GLOBAL, std::string("(") + sign + "y)",
                 {U8(u8"グローバル変数") + sign + U8(u8"yの宣言に型識別子がありません。")});
  }
  EXPECT_EQ(Global("y"), "-");
  // A separator other than a comma, or no opening parenthesis, is passed over with no box, and
  // nothing is declared.
  RunExpecting(CMD_GLOBAL, "(%h;1)", {});
  RunExpecting(CMD_GLOBAL, "%h,1", {});
  EXPECT_EQ(Global("h"), "-");
  EXPECT_EQ(Global("x"), "-");
}

TEST_F(VariableCommandsTest, ANameTooLongForItsFieldIsToldAndNotDeclared) {
  const std::string fits(kVarNameSize - 1, 'n');
  // kVarNameSize bytes is one byte too long, and kTokenBufSize - 1 is the longest a token holds;
  // each command reports the name instead of cutting it, VAR once for each of its three names.
  for (size_t length : {kVarNameSize, kTokenBufSize - 1}) {
    const std::string name(length, 'n');
    SCOPED_TRACE(length);
    const std::string told =
        U8(u8"変数名 ") + name + U8(u8" は長すぎます。変数名は ") + std::to_string(kVarNameSize - 1) + U8(u8" バイトまでです。");
    RunExpecting(CMD_VAR, "%" + name + ",$" + name + ",!" + name, {told, told, told});
    RunExpecting(CMD_DEF, name + "\"t\"", {told});
    RunExpecting(CMD_QUE, "(\"" + name + "\",\"reg\")", {told});
    RunExpecting(CMD_GLOBAL, "(%" + name + ",1)", {told});
    EXPECT_EQ(VarListFind(&g_pGlobalVarList, fits.c_str()), nullptr);
    EXPECT_EQ(FindRootVar(fits.c_str()), nullptr);  // nothing was declared cut
  }
  // The longest name that fits is declared and found.
  RunExpecting(CMD_VAR, "%" + fits, {});
  EXPECT_EQ(Var(fits.c_str()), "%0");
}

TEST_F(VariableCommandsTest, SetGlobalVarTakesTheFormattedModeText) {
  // The text starts after the opening parenthesis and may have a blank after the comma; the new
  // global gets 1 and the register -1, as a CMD_GLOBAL write of a new global does.
  SetGlobalVar("%Mode01, 1)");
  EXPECT_EQ(Global("Mode01"), "%1");
  EXPECT_EQ(Reg(), "%-1");
}

}  // namespace
