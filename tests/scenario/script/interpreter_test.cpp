// The interpreter's statements, run through the script harness.
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/effects/effect_queue.h"
#include "platform/sjis.h"
#include "scenario/message/choice.h"
#include "scenario/commands/command_table.h"
#include "scenario/script/directives.h"
#include "scenario/script/args.h"
#include "scenario/script/interpreter.h"
#include "scenario/window/message_window.h"
#include "scenario/script/named_constants.h"
#include "scenario/script/script_file.h"
#include "scenario/message/pending.h"
#include "scenario/script/script_position.h"
#include "scenario/saved/settings.h"
#include "scenario/text/text_buffer.h"
#include "scenario/message/text_mode.h"
#include "tests/support/script_harness.h"

namespace {

// The harness supplies m_Core and m_Window, a script store, variable helpers, and Run and Step,
// which return a ScriptTrace.
class InterpreterTest : public ScriptHarness {
 protected:
  // Runs the one-line script "::START / line / ::END" for one step.
  ScriptTrace RunLine(const std::string& line) {
    WriteScript("main", "::START\n" + line + "\n::END\n");
    Load("main");
    // Run(1) runs at most one step, so each test sees the effect of the one statement alone.
    return Run(1);
  }
  // g_pTextBuf holds Shift JIS bytes, so it is converted to UTF-8 before comparison with the u8
  // literals.
  static std::string TextBuf() { return plat::SjisToUtf8(g_pTextBuf); }
};

TEST_F(InterpreterTest, FirstStepRunsTheLineAfterTheLabel) {
  WriteScript("main", "%x=5\n::START\n%x=7\n::END\n");
  DefInt("x", 0);
  Load("main");
  ScriptTrace t = Step();
  EXPECT_EQ(t.line, 3);
  EXPECT_EQ(IntVar("x"), 7);
  // After an assignment, m_bStepAgain is 1. Contrast it with the 0 after a text line in
  // TextLineStartsTheTypewriter.
  EXPECT_EQ(m_Core.m_bStepAgain, 1);
}

TEST_F(InterpreterTest, IntegerAssignments) {
  // Three zero-divisor forms share this one message.
  const char8_t* kZero = u8"変数 %x を 0 で割ることはできません。";
  struct Case {
    int32_t start;
    const char* statement;
    int32_t expected;
    const char8_t* box;  // the author's message, when one is shown
  } cases[] = {
      {-7, "%x/=2", -3, nullptr},
      {-7, "%x%=2", -1, nullptr},
      {2, "%x`=3", 8, nullptr},
      {2, "%x`=-1", 0, nullptr},
      {5, "%x+=3*2", 11, nullptr},
      {5, "%x-=7", -2, nullptr},
      {5, "%x*=-3", -15, nullptr},
      {6, "%x&=3", 2, nullptr},
      {6, "%x|=1", 7, nullptr},
      {6, "%x^=3", 5, nullptr},
      {6, "%x~=0", -1, nullptr},
      {6, "%x=%x*%x", 36, nullptr},
      {INT32_MAX, "%x+=1", INT32_MIN, nullptr},
      {INT32_MIN, "%x*=-1", INT32_MIN, nullptr},
      {6, "%x+1", 6, nullptr},  // operators without '=' change nothing
      {6, "%x==6", 6, u8"不正なオペレータ【==】が指定されています。"},
      {6, "%x<3", 6, u8"不正なオペレータ【<】が指定されています。"},
      {6, "%x/=0", 6, kZero},
      {6, "%x%=0", 6, kZero},
      {6, "%x/=%x-6", 6, kZero},
      {INT32_MIN, "%x/=-1", INT32_MIN, u8"変数 %x の割り算の結果が整数の範囲を超えます。"},
      {INT32_MIN, "%x%=-1", 0, nullptr},
  };
  // Restart clears state between cases. ExpectBoxes is set only for the cases that should show a
  // box, so any other box would be unexpected.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    Restart();
    DefInt("x", c.start);
    if (c.box) ExpectBoxes(1);
    ScriptTrace t = RunLine(c.statement);
    EXPECT_EQ(IntVar("x"), c.expected);
    // In a box case x keeps its start value, except that INT32_MIN%=-1 gives 0 silently where /=-1
    // shows a box and changes nothing.
    ASSERT_EQ(t.boxes.size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(t.boxes[0].text, U8(c.box));
    }
  }
}

TEST_F(InterpreterTest, AssignmentToAnUndeclaredOrMistypedVariableIsAnError) {
  struct Case {
    const char* statement;
    const char8_t* text;
  } cases[] = {
      {"%y=1", u8"変数 %y は宣言されていません。"},
      {"$y=\"a\"", u8"変数 $y は宣言されていません。"},
      {"%s=1", u8"変数 %s の型が不正です。"},
      {"$x=\"a\"", u8"変数 $x の型が不正です。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    Restart();
    DefInt("x", 3);
    DefText("s", "keep");
    ExpectBoxes(1);
    ScriptTrace t = RunLine(c.statement);
    ASSERT_EQ(t.boxes.size(), 1u);
    EXPECT_EQ(t.boxes[0].caption, U8(u8"デバッグ"));
    EXPECT_EQ(t.boxes[0].text, U8(c.text));
    // In each case neither variable changes: a failed assignment writes nothing.
    EXPECT_EQ(IntVar("x"), 3);
    EXPECT_EQ(TextVar("s"), "keep");
  }
}

TEST_F(InterpreterTest, StringAssignments) {
  struct Case {
    const char8_t* statement;
    const char* expected;
  } cases[] = {
      {u8"$s=\"x\"+\"y\"", "xy"},
      {u8"$s+=$t", "oldtail"},
      {u8"$s+=\"!\"+$t", "old!tail"},
      {u8"$s=\"a b\"", "ab"},  // statements lose their blanks, inside quotes too
      {u8"$s=NAME+\"-\"", "konst-"},
      {u8"$s=$nope+\"z\"", "z"},
      {u8"$s=\"日本\"+$t", "日本tail"},
      {u8"$s-=\"x\"", "old"},  // no other operator changes the text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.statement));
    Restart();
    DefText("s", "old");
    DefText("t", "tail");
    // NAME is a text constant here, unlike the int constants of the other files.
    VarListAppend("NAME", &g_pConstList, VT_STRING, "konst");
    WriteScript("main", std::u8string(u8"::START\n") + c.statement + u8"\n::END\n");
    Load("main");
    Run(1);
    EXPECT_EQ(TextVar("s"), c.expected);
  }
}

TEST_F(InterpreterTest, TextLineStartsTheTypewriter) {
  WriteScript("main", u8"::START\nこんにちは\n%x=1\n::END\n");
  DefInt("x", 0);
  Load("main");
  m_Window.m_nColumn = 4;
  ScriptTrace t = Run();
  // The text line stops the run after one step, waiting on PND_MSG until the player clicks.
  EXPECT_EQ(t.steps, 1);
  EXPECT_EQ(t.pending, PND_MSG);
  ASSERT_EQ(t.effects.size(), 1u);
  EXPECT_EQ(t.effects[0], kEffectTypewriter);
  EXPECT_EQ(g_EffectQueue[0].p[0], 0);  // the current window
  EXPECT_EQ(TextBuf(), U8(u8"こんにちは"));
  // The five characters of the line are counted as characters, not as Shift JIS bytes.
  EXPECT_EQ(g_nAutoChars, 5);
  // The column, set to 4 above, is reset to 0 as typing starts.
  EXPECT_EQ(m_Window.m_nColumn, 0);
  EXPECT_EQ(m_Core.m_bSaveEnabled, 0);  // text mode 0: no saving while typing
  EXPECT_EQ(m_Core.m_bStepAgain, 0);
  t = Run(1);  // the player's click released the wait
  EXPECT_EQ(IntVar("x"), 1);
}

// The name of a string variable in a message is letters, digits and '_':
// a sign after it is shown as it stands, and a name that no variable has is
// told as in an expression.
TEST_F(InterpreterTest, AStringEscapeNamesAVariableOrSaysWhy) {
  // Neither a blank after the name nor an uppercase S changes the escape: "\S nm_2" still reads
  // nm_2. An undeclared name inserts nothing but shows a box, and so does an empty name. Inside a
  // speaker bracket the escape is kept raw in the typed text, yet the name is still looked up.
  struct Case {
    const char8_t* line;
    const char8_t* text;   // what goes to the typewriter
    const char8_t* atRun;  // the interpreter's message, if any
  } cases[] = {
      {u8"名前は\\snm!です", u8"名前は花子!です", nullptr},
      {u8"名前は\\snm です", u8"名前は花子です", nullptr},
      {u8"名前は\\S nm_2。", u8"名前は二。", nullptr},
      {u8"名前は\\snm_2x!?。", u8"名前は!?。", u8"変数 $nm_2x は宣言されていません。"},
      {u8"あ\\snone。", u8"あ。", u8"変数 $none は宣言されていません。"},
      {u8"あ\\snone!", u8"あ!", u8"変数 $none は宣言されていません。"},
      {u8"あ\\s。", u8"あ。", u8"変数 $ は宣言されていません。"},
      {u8"[\\snone]あ", u8"[\\snone]あ", u8"変数 $none は宣言されていません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.line));
    Restart();
    DefText("nm", "花子");
    DefText("nm_2", "二");
    WriteScript("main", std::u8string(u8"::START\n") + c.line + u8"\n::END\n");
    std::vector<std::string> want;
    if (c.atRun) want.push_back(U8(c.atRun));
    ExpectBoxes(want.size());
    Load("main");
    ScriptTrace t = Run(1);
    std::vector<std::string> got;
    for (const ScriptTrace::Box& box : t.boxes) got.push_back(box.text);
    EXPECT_EQ(got, want);
    EXPECT_EQ(TextBuf(), U8(c.text));
    EXPECT_EQ(plat::SjisToUtf8(VarText(FileLine(3))), "::END");  // the message is one line
  }
}

TEST_F(InterpreterTest, TextLineForms) {
  struct Case {
    int mode;
    const char8_t* script;  // the lines after ::START
    const char8_t* text;    // what goes to the typewriter
    const char8_t* speaker;
  } cases[] = {
      {0, u8"あい\n\n", u8"あい\\f", u8""},  // an empty line after it: a page end
      {2, u8"あい\n\n", u8"あい", u8""},
      {0, u8"あ\\nい", u8"あ\\nい", u8""},
      {0, u8"あ\\fい", u8"あ\\f", u8""},  // \f ends the text
      {0, u8"一行目です。\\p二行目です。\\P", u8"一行目です。\\p二行目です。\\P", u8""},
      // the variable name ends where the reader ends it: at a double-byte character
      {0, u8"あ\\sv。", u8"あ値。", u8""},
      {0, u8"名前は\\snmです。値は「\\sv」。", u8"名前は花子です。値は「値」。", u8""},
      {0, u8"あ\\sv\\nい", u8"あ値\\nい", u8""},
      {0, u8"あ\\sv@1い", u8"あ値@1い", u8""},
      {0, u8"あ\\cvoice01い", u8"あ\\cvoice01い", u8""},
      {0, u8"【あ】\\1", u8"【あ】\\1", u8""},
      {0, u8"[花子]はい", u8"[花子]はい", u8"花子"},
      {0, u8"[\\sv]様はい", u8"[\\sv]様はい", u8"値"},
      {0, u8"[\\sv。]はい", u8"[\\sv。]はい", u8"句"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.script));
    Restart();
    g_nTextMode = c.mode;
    DefText("v", "値");
    // The variable "v。" exists so that the two name readers can be told apart: only the speaker
    // bracket reads it.
    DefText(Sjis(u8"v。").c_str(), "句");
    DefText("nm", "花子");
    WriteScript("main", std::u8string(u8"::START\n") + c.script + u8"\n::END\n");
    Load("main");
    ScriptTrace t = Run(1);
    EXPECT_EQ(t.pending, PND_MSG);
    EXPECT_EQ(TextBuf(), U8(c.text));
    EXPECT_EQ(plat::SjisToUtf8(g_szSpeaker), U8(c.speaker));
  }
}

TEST_F(InterpreterTest, LongSpeakerNameIsCutBetweenCharacters) {
  // "ab" and 31 double-byte characters: 64 bytes for a 63-byte field.
  std::u8string name = u8"ab";
  for (int i = 0; i < 31; ++i) name += u8"花";
  RunLine(U8(u8"[" + name + u8"]はい"));
  // "ab" and 31 two-byte characters make 64 bytes. The last character is dropped whole, leaving 62
  // bytes instead of splitting a pair at byte 63.
  EXPECT_EQ(plat::SjisToUtf8(g_szSpeaker), U8(name.substr(0, name.size() - std::u8string(u8"花").size())));
}

TEST_F(InterpreterTest, SpeakerNameShowsTheWindowAndMovesToTheNextLine) {
  m_Window.m_nOriginX = 10;
  m_Window.m_nCursorX = 50;
  m_Window.m_nCursorY = 20;
  m_Window.m_nLineGap = 4;
  RunLine(U8(u8"[花子]はい"));
  EXPECT_EQ(m_Window.m_nShown, 1);
  // The cursor goes back to the origin, 10, and moves down by the line gap plus the font size:
  // 20+4+g_nFontSize.
  EXPECT_EQ(m_Window.m_nCursorX, 10);
  EXPECT_EQ(m_Window.m_nCursorY, 20 + 4 + g_nFontSize);
  EXPECT_EQ(m_Window.m_nLine, 0);  // the typing start resets the counters
}

TEST_F(InterpreterTest, TextOrChoiceWithoutWindowIsAnError) {
  struct Case {
    const char8_t* line;
    const char8_t* text;
  } cases[] = {
      {u8"あい", u8"テキストを表示するカレントウィンドウが設定されていません。"},
      {u8"/はい/いいえ//", u8"名前ラベルを表示するカレントウィンドウが設定されていません。"},
  };
  for (const Case& c : cases) {
    Restart();
    // With no current window, a text line and a choice line each show one box and leave nothing
    // pending.
    g_nCurMsgWnd = -1;
    ExpectBoxes(1);
    ScriptTrace t = RunLine(U8(c.line));
    ASSERT_EQ(t.boxes.size(), 1u);
    EXPECT_EQ(t.boxes[0].text, U8(c.text));
    EXPECT_EQ(t.pending, 0u);
  }
}

TEST_F(InterpreterTest, ChoiceLineFillsTheRecordsAndWaits) {
  m_Window.m_nCursorX = 8;
  m_Window.m_nCursorY = 30;
  m_Window.m_nLineGap = 2;
  m_Window.m_nCharsPerLine = 3;
  g_nSkipState = 8;
  ScriptTrace t = RunLine(U8(u8"/はい/とても長い答え/いいえ//"));
  EXPECT_EQ(t.pending, PND_SLCT);
  ASSERT_EQ(g_nChoiceCount, 3);
  // Each row of a choice is the line gap plus the font size high.
  const int step = 2 + g_nFontSize;
  EXPECT_EQ(plat::SjisToUtf8(g_apChoice[1]->szText), U8(u8"とても長い答え"));
  EXPECT_EQ(g_apChoice[0]->y, 30);
  EXPECT_EQ(g_apChoice[0]->h, step);
  EXPECT_EQ(g_apChoice[1]->y, 30 + step);
  // Seven characters at three per row take three rows: ceil(7/3) = 3.
  EXPECT_EQ(g_apChoice[1]->h, 3 * step);  // seven characters fill two rows of three
  // The third choice starts below one row for the first choice and three for the second:
  // 30+4*step.
  EXPECT_EQ(g_apChoice[2]->y, 30 + 4 * step);
  EXPECT_EQ(g_apChoice[0]->x, 8);
  EXPECT_EQ(g_nChoiceHover, -1);
  EXPECT_EQ(m_Window.m_nShown, 1);
  EXPECT_EQ(g_nSkipState, 1);  // a choice ends skip mode
}

TEST_F(InterpreterTest, MoreThanFifteenChoicesShowFifteenAndWait) {
  std::u8string line = u8"/";
  for (int i = 0; i < 17; ++i) line += std::u8string(u8"あ") + u8"/";
  line += u8"/";
  ScriptTrace t = RunLine(U8(line));
  // Seventeen choices are written, but the count stops at kChoiceMax and the line still waits for
  // a selection.
  EXPECT_EQ(g_nChoiceCount, kChoiceMax);
  EXPECT_EQ(t.pending, PND_SLCT);
}

TEST_F(InterpreterTest, LabelLines) {
  WriteScript("main", "::START\n:sub\n::NEXT\n%x=1\n::END\n");
  DefInt("x", 0);
  Load("main");
  ScriptTrace t = Run(3);
  EXPECT_EQ(t.subLabel, "sub");
  // Run(3) passes ":sub", which becomes the sub-label, and "::NEXT", then runs %x=1.
  EXPECT_EQ(IntVar("x"), 1);  // a section label runs on into its section
}

// The replacement handlers are captureless lambdas stored as CommandHandler, so they record what
// they see through these globals.
int s_nCalls;
std::string s_Seen;

TEST_F(InterpreterTest, CommandsRunThroughTheTable) {
  // The three table entries are saved here and put back at the end of the test, since the table is
  // shared with the other tests.
  const CommandHandler oldScript = g_apfnCommand[CMD_MEMO];
  const CommandHandler oldVariable = g_apfnCommand[CMD_DEF];
  const CommandHandler oldStop = g_apfnCommand[CMD_WAIT];
  g_apfnCommand[CMD_MEMO] = [] {
    ++s_nCalls;
    s_Seen = std::string(ArgText(0)) + "," + std::to_string(ArgInt(1));
  };
  g_apfnCommand[CMD_DEF] = [] {
    ++s_nCalls;
    // The def handler reads g_pTextBuf, which holds the raw argument text "(%k,3)" rather than
    // parsed arguments.
    s_Seen = g_pTextBuf;
  };
  g_apfnCommand[CMD_WAIT] = nullptr;  // a code without a handler does nothing
  s_nCalls = 0;
  WriteScript("main", "::START\nmemo(\"ab\",7)\ndef(%k,3)\nwait(10)\n%x=1\n::END\n");
  DefInt("x", 0);
  Load("main");
  ScriptTrace t = Step();
  EXPECT_EQ(s_nCalls, 1);
  EXPECT_EQ(s_Seen, "ab,7");
  t = Step();
  EXPECT_EQ(s_Seen, "(%k,3)");
  EXPECT_EQ(g_nCmdCode, CMD_DEF);
  t = Run();
  // With no handler, wait still ends the frame after one step, so %x=1 never runs.
  EXPECT_EQ(t.steps, 1);  // wait stops the frame
  EXPECT_EQ(IntVar("x"), 0);
  g_apfnCommand[CMD_MEMO] = oldScript;
  g_apfnCommand[CMD_DEF] = oldVariable;
  g_apfnCommand[CMD_WAIT] = oldStop;
}

TEST_F(InterpreterTest, MacroCallsReturnToTheirCaller) {
  WriteScript("main",
              "^macro(\"ADD\")\n%x+=1\nINNER\n^endm\n"
              "^macro(\"INNER\")\n%y+=10\n^endm\n"
              "::START\nADD\nADD\n%z=%x+%y\nunknownword\n%w=1\n::END\n");
  DefInt("x", 0);
  DefInt("y", 0);
  DefInt("z", 0);
  DefInt("w", 0);
  Load("main");
  ScriptTrace t = Step();
  // After one step, the run is inside ADD.
  EXPECT_EQ(t.macroDepth, 1);
  ExpectBoxes(1);  // past the last line at the end
  t = Run(40);
  EXPECT_TRUE(t.ended);
  // Each ADD adds 1 to x and calls INNER, which adds 10 to y: after two calls, z = 2+20 = 22. The
  // unknown word does not stop the run, since w is set after it.
  EXPECT_EQ(IntVar("z"), 22);
  EXPECT_EQ(IntVar("w"), 1);
  EXPECT_EQ(t.macroDepth, 0);
}

TEST_F(InterpreterTest, MacroCallsNestAsDeepAsCalls) {
  WriteScript("main", "^macro(\"R\")\n%x+=1\nR\n^endm\n::START\nR\n%y=1\nwait(1)\n::END\n");
  DefInt("x", 0);
  DefInt("y", 0);
  Load("main");
  ExpectBoxes(1);
  ScriptTrace t = Run();
  ASSERT_EQ(t.boxes.size(), 1u);
  EXPECT_EQ(t.boxes[0].caption, U8(u8"スクリプトエラー"));
  EXPECT_EQ(t.boxes[0].text, U8(u8"マクロ R の呼び出しが 1000 段を越えました。"));
  // Calls stop at the depth limit with one box, so R's body ran kMaxCallDepth times. Each level
  // then returns, and the run reaches %y=1.
  EXPECT_EQ(IntVar("x"), kMaxCallDepth);
  EXPECT_EQ(IntVar("y"), 1);  // every call returned
  EXPECT_EQ(t.macroDepth, 0);
}

TEST_F(InterpreterTest, RunningPastTheLastLineStopsWithOneMessage) {
  WriteScript("main", "::START\n%x=1\n::END\n");
  DefInt("x", 0);
  Load("main");
  ExpectBoxes(1);
  ScriptTrace t = Run();
  EXPECT_TRUE(t.ended);
  ASSERT_EQ(t.boxes.size(), 1u);
  EXPECT_EQ(t.boxes[0].text, U8(u8"スクリプトの最後の行を越えました。\nスクリプトの実行を終了します。"));
  t = Run();
  // Once the script has ended, Run takes no step and shows no further box.
  EXPECT_EQ(t.steps, 0);
  EXPECT_TRUE(t.boxes.empty());
  Load("main");  // a load runs it again
  EXPECT_FALSE(ScriptEnded());
}

TEST_F(InterpreterTest, EmptyLineInTextModeTwoBreaksTheParagraph) {
  for (int mode : {0, 2}) {
    Restart();
    g_nTextMode = mode;
    std::strcpy(g_pLogLine, "x");
    m_Window.m_nCursorY = 40;
    m_Window.m_nColumn = 5;
    RunLine("");
    // In mode 2 an empty line appends \n to the log line and moves the cursor down one font size.
    // In mode 0 it changes neither.
    EXPECT_EQ(std::string(g_pLogLine), mode == 2 ? "x\\n" : "x");
    EXPECT_EQ(m_Window.m_nLine, mode == 2 ? 1 : 0);
    EXPECT_EQ(m_Window.m_nCursorY, mode == 2 ? 40 + g_nFontSize : 40);
  }
}

}  // namespace
