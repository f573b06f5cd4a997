// Directives and the control stack, run through the script harness. The
// scripts record the order they ran in: %t=%t*10+N.
#include <string>
#include <vector>

#include "scenario/script/directives.h"
#include "scenario/message/pending.h"
#include "scenario/message/text_mode.h"
#include "tests/support/script_harness.h"

namespace {

class DirectivesTest : public ScriptHarness {
 protected:
  // Loads `script` as "main", runs it until it waits or ends, and returns the
  // trace; %t starts at 0, %k and $s are given.
  ScriptTrace RunMain(const std::string& script, int k = 0, const char* s = "", int boxes = 0) {
    DefInt("t", 0);
    DefInt("k", k);
    DefText("s", s);
    WriteScript("main", script);
    Load("main");
    ExpectBoxes(size_t(boxes));
    return Run();
  }
};

// Every script ends waiting on `wait`, so the run stops there.
const char* kEnd = "wait(1)\n::END\n";

TEST_F(DirectivesTest, ConditionalBlocks) {
  const std::string ifs =
      "::START\n^if(%k==1)\n%t=%t*10+1\n^elif(%k==2)\n%t=%t*10+2\n"
      "^if(%k==9)\n%t=%t*10+9\n^endi\n^elif(%k==3)\n%t=%t*10+3\n^else\n%t=%t*10+4\n^endi\n"
      "%t=%t*10+5\n";
  struct Case {
    int k;
    int t;
  } cases[] = {{1, 15}, {2, 25}, {3, 35}, {4, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    Restart();
    ScriptTrace tr = RunMain(ifs + kEnd, c.k);
    EXPECT_EQ(IntVar("t"), c.t);
    EXPECT_EQ(tr.subLabel, "^if13");  // the block's endi
  }
  // No else: false runs on after endi; a nested if in the skipped branch
  // does not end the scan.
  Restart();
  RunMain(std::string("::START\n^if(%k==1)\n^if(%k==2)\n^endi\n%t=9\n^endi\n%t=%t*10+1\n") + kEnd);
  EXPECT_EQ(IntVar("t"), 1);
}

TEST_F(DirectivesTest, Switches) {
  const std::string ints =
      "::START\n^sw(%k)\n^case(1)\n%t=1\n^case(2)\n%t=2\n^sw(%k)\n^case(7)\n^ends\n"
      "^df\n%t=3\n^ends\n%t=%t*10+5\n";
  const std::string texts =
      "::START\n^sw($s)\n^case(\"ab\")\n%t=1\n^case(\"abc\")\n%t=2\n^ends\n%t=%t*10+5\n";
  struct Case {
    const std::string* script;
    int k;
    const char* s;
    int t;
  } cases[] = {
      {&ints, 1, "", 15}, {&ints, 2, "", 25}, {&ints, 7, "", 35}, {&ints, 4, "", 35},
      {&texts, 0, "ab", 15}, {&texts, 0, "abc", 25}, {&texts, 0, "a", 5}, {&texts, 0, "AB", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.k) + c.s);
    Restart();
    ScriptTrace tr = RunMain(*c.script + kEnd, c.k, c.s);
    EXPECT_EQ(IntVar("t"), c.t);
    EXPECT_EQ(tr.subLabel.substr(0, 3), "^sw");
  }
}

TEST_F(DirectivesTest, Loops) {
  struct Case {
    const char* body;  // between ::START and the end
    int t;
  } cases[] = {
      {"%k=3\n^wh(%k>0)\n%k-=1\n%t=%t*10+1\n^endw\n%t=%t*10+5\n", 1115},
      {"^wh(%k>0)\n%t=9\n^endw\n%t=%t*10+5\n", 5},  // false at the start
      {"%k=5\n^wh(%k>0)\n%k-=1\n^if(%k==3)\n^cont\n^endi\n^if(%k==1)\n^brk\n^endi\n%t=%t*10+1\n^endw\n%t=%t*10+5\n",
       115},
      // brk and cont act on the innermost loop; a false inner loop inside an
      // outer one goes on after its own endw
      {"%k=2\n^wh(%k>0)\n%k-=1\n^wh(1==1)\n%t=%t*10+2\n^brk\n^endw\n^wh(0==1)\n^endw\n%t=%t*10+1\n^endw\n", 2121},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    Restart();
    ScriptTrace tr = RunMain(std::string("::START\n") + c.body + kEnd);
    EXPECT_EQ(IntVar("t"), c.t);
    EXPECT_EQ(tr.stack, std::vector<std::string>{"top"});  // no loop frame is left
  }
}

TEST_F(DirectivesTest, LoopEndsWithoutLoopKeepTheStack) {
  for (const char* word : {"cont", "brk", "endw"}) {
    SCOPED_TRACE(word);
    Restart();
    ScriptTrace tr = RunMain(std::string("::START\n%t=1\n^") + word + "\n%t=2\n" + kEnd, 0, "", 1);
    ASSERT_EQ(tr.boxes.size(), 1u);
    EXPECT_EQ(tr.boxes[0].text, U8(u8"^wh のない ^") + word + U8(u8" が発行されました。"));
    EXPECT_EQ(tr.stack, std::vector<std::string>{"top"});
    EXPECT_EQ(IntVar("t"), 2);
  }
}

TEST_F(DirectivesTest, JumpsAndSubroutinesInOneFile) {
  const std::string script =
      "::START\n^jsb(SUB)\n%t=%t*10+2\n^wh(1==1)\n^jp(OUT)\n^endw\n"
      ":SUB\n%t=%t*10+1\n^ret\n"
      ":OUT\n%t=%t*10+3\n^go(.NEXT)\n%t=0\n::NEXT\n%t=%t*10+4\n";
  ScriptTrace tr = RunMain(script + kEnd);
  EXPECT_EQ(IntVar("t"), 1234);
  EXPECT_EQ(tr.section, "NEXT");
  EXPECT_EQ(tr.subLabel, "");
  EXPECT_EQ(tr.stack, std::vector<std::string>{"top"});
}

TEST_F(DirectivesTest, TheStackDuringCalls) {
  WriteScript("main", std::string("::START\n^wh(1==1)\n^jsb(SUB)\n^endw\n:SUB\n^wh(1==1)\n") + kEnd);
  DefInt("t", 0);
  Load("main");
  ScriptTrace tr = Run();
  EXPECT_EQ(tr.stack, (std::vector<std::string>{"top", "wh(2)", "jsb(START,3)", "wh(6)"}));
}

TEST_F(DirectivesTest, CallsAcrossFiles) {
  WriteScript("sub", "::START\n%t=%t*10+9\n^ret\n::PART\n%t=%t*10+1\n^jp(IN)\n%t=0\n:IN\n"
                     "^wh(1==1)\n^jp(BACK)\n^endw\n:BACK\n^ret\n::END\n");
  const std::string script = "::START\n^gsb(sub.PART)\n%t=%t*10+2\n^gsb(sub)\n%t=%t*10+3\n"
                             "^go($s)\n%t=0\n";
  ScriptTrace tr = RunMain(script + kEnd, 0, "sub.PART", 1);
  // sub.PART ends on a ret without a call: the go dropped every frame
  EXPECT_EQ(IntVar("t"), 12931);
  EXPECT_TRUE(tr.ended);
  EXPECT_EQ(tr.file, "sub");
  EXPECT_EQ(tr.section, "PART");
  ASSERT_EQ(tr.boxes.size(), 1u);
  EXPECT_EQ(tr.boxes[0].text,
            U8(u8"^gsb / ^jsb のない ^ret が発行されました。\n        スクリプトの実行を終了します。"));
}

// Labels are stored cut to 31 bytes between characters; the jumps find them
// by the whole name written in the script.
TEST_F(DirectivesTest, LongLabelsAreFoundByTheirWholeName) {
  const std::string sub(40, 'S');
  const std::string inner(40, 'T');
  const std::u8string wide = u8"aああああああああああああああああ";  // 33 bytes
  const std::string section(reinterpret_cast<const char*>(wide.data()), wide.size());
  const std::string script = "::START\n^jsb(" + sub + ")\n^go(." + section + ")\n:" + sub +
                             "\n%t=%t*10+1\n^ret\n::" + section + "\n%t=%t*10+2\n^jp(" + inner +
                             ")\n%t=0\n:" + inner + "\n%t=%t*10+3\n";
  ScriptTrace tr = RunMain(script + kEnd);
  EXPECT_TRUE(tr.boxes.empty());
  EXPECT_EQ(IntVar("t"), 123);
  EXPECT_EQ(tr.section, Sjis(wide).substr(0, 31));
  EXPECT_EQ(tr.subLabel, inner.substr(0, 31));
}

// The return from a call reads the file again: in another text mode it
// still comes back after the calling line.
TEST_F(DirectivesTest, AReturnFindsTheCallingLineAfterTheTextModeChanged) {
  WriteScript("sub", "::START\n%t=%t*10+1\n^ret\n::END\n");
  ScriptTrace tr = RunMain(std::string(reinterpret_cast<const char*>(u8"::START\nあ\nい\n")) +
                           "^gsb(sub)\n%t=%t*10+2\n" + kEnd);
  ASSERT_EQ(tr.pending, PND_MSG);  // the joined message
  g_nTextMode = 2;
  tr = Run();
  EXPECT_EQ(IntVar("t"), 12);  // the call ran once
  EXPECT_EQ(tr.file, "main");
  EXPECT_EQ(tr.line, 5);
}

TEST_F(DirectivesTest, GsbFrameHoldsTheCallingPosition) {
  WriteScript("sub", std::string("::START\n") + kEnd);
  WriteScript("main", "::START\n:here\n^gsb(sub)\n::END\n");
  DefInt("t", 0);
  Load("main");
  ScriptTrace tr = Run();
  EXPECT_EQ(tr.stack, (std::vector<std::string>{"top", "gsb(main,START,3,here)"}));
  EXPECT_EQ(tr.file, "sub");
}

TEST_F(DirectivesTest, BadTargets) {
  struct Case {
    const char* line;
    int boxes;
    const char8_t* first;
    int t;  // 1 when the line after it ran
  } cases[] = {
      {"^jp(NOPE)", 1, u8"「 NOPE 」ラベルは存在しません。", 1},
      {"^jsb(NOPE)", 1, u8"「 NOPE 」ラベルは存在しません。", 1},
      {"^go(.NOPE)", 1, u8"「 NOPE 」ラベルは存在しません。", 1},
      {"^go(main,x)", 1, u8"^go のジャンプ先指定が間違っています。", 1},
      {"^gsb(main,x)", 1, u8"^gsb のジャンプ先指定が間違っています。", 1},
      // another file: only its loader's message; the stand-in's return ends the script
      {"^go(nofile)", 1, u8"「 nofile 」スクリプトファイルは存在しません。", 0},
      {"^go(sub.NOPE)", 1, u8"「 NOPE 」ラベルは存在しません。\n「 sub 」ファイルを無効化します。", 0},
      // called, the stand-in returns to the caller
      {"^gsb(nofile)", 1, u8"「 nofile 」スクリプトファイルは存在しません。", 1},
      {"^ret", 1, u8"^gsb / ^jsb のない ^ret が発行されました。\n        スクリプトの実行を終了します。", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Restart();
    WriteScript("sub", "::START\n::END\n");
    ScriptTrace tr = RunMain(std::string("::START\n") + c.line + "\n%t=1\n" + kEnd, 0, "", c.boxes);
    ASSERT_EQ(tr.boxes.size(), size_t(c.boxes));
    EXPECT_EQ(tr.boxes[0].text, U8(c.first));
    EXPECT_EQ(tr.stack, std::vector<std::string>{"top"});
    EXPECT_EQ(IntVar("t"), c.t);
    EXPECT_EQ(tr.ended, c.t == 0);
  }
}

TEST_F(DirectivesTest, DeepRecursionIsBounded) {
  ScriptTrace tr = RunMain(std::string("::START\n:R\n^jsb(R)\n%t=%t+1\n^ret\n") + kEnd, 0, "", 2);
  ASSERT_EQ(tr.boxes.size(), 2u);
  EXPECT_EQ(tr.boxes[0].text, U8(u8"^jsb / ^gsb の呼び出しが 1000 段を越えました。"));
  EXPECT_EQ(IntVar("t"), kMaxCallDepth + 1);  // every call returned once
  EXPECT_TRUE(tr.ended);
}

TEST_F(DirectivesTest, MacroBodiesHoldBlocks) {
  WriteScript("main", std::string("^macro(\"M\")\n%k=2\n^wh(%k>0)\n%k-=1\n%t=%t*10+1\n^endw\n^endm\n"
                                  "::START\nM\nM\n%t=%t*10+5\n") + kEnd);
  DefInt("t", 0);
  DefInt("k", 0);
  Load("main");
  ScriptTrace tr = Run();
  EXPECT_EQ(IntVar("t"), 11115);
  EXPECT_EQ(tr.macroDepth, 0);
}

}  // namespace
