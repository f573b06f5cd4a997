// A headless harness for running scripts: write a script into the game
// folder's "txt", load it, step the interpreter as the frame procedure does
// until the script waits, and read back what happened.
//
//   class MyTest : public ScriptHarness {};
//   TEST_F(MyTest, Runs) {
//     WriteScript("main", "::START\n%x=1\n::END\n");  // "\n" becomes CR LF
//     DefInt("x", 0);
//     Load("main");
//     ScriptTrace t = Run();
//     EXPECT_EQ(IntVar("x"), 1);
//   }
//
// Every message box a script shows must be announced first with
// ExpectBoxes(n) (the headless platform fails the test on any other); the
// trace lists them. The harness owns a core object (for m_bStepAgain and the
// save flags), one current message window, a root context with the result
// register "reg" and the control-stack mark "top", and resets all of it and
// the script lists around each test.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/core_state.h"
#include "scenario/window/message_window.h"
#include "scenario/script/var_list.h"
#include "tests/support/headless_fixture.h"

struct ScriptTrace {
  struct Box {
    std::string caption;  // UTF-8
    std::string text;     // UTF-8
  };
  std::vector<Box> boxes;             // shown during the run, in order
  std::vector<int32_t> effects;       // each code put into effect slot 0 by a step
  int steps = 0;                      // ScriptStep calls made
  uint32_t pending = 0;               // g_nPending when the run stopped
  bool ended = false;                 // the script has ended (ret without call, past the end)
  std::string reg;                    // "reg" as "%12", "$text" or "!1.5"
  std::string file, section, subLabel;
  int line = 0;                       // the root context's current line
  int macroDepth = 0;                 // macro calls open
  std::vector<std::string> stack;     // frames bottom to top, as FrameText gives them
};

class ScriptHarness : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes txt/NAME.TXT; "\n" is written as CR LF and UTF-8 as Shift-JIS.
  void WriteScript(std::string_view name, std::u8string_view text);
  void WriteScript(std::string_view name, std::string_view text);
  // LoadScript(name, label) with the root's file and section set as the
  // engine does; returns what LoadScript returned.
  int Load(const char* name, const char* label = "START");

  // Steps the deepest context until the script waits (g_nPending != 0), a
  // step leaves m_bStepAgain 0, the script ends, or `limit` steps ran.
  // Clears a wait found at the start, as the player's click would.
  ScriptTrace Run(int limit = 10000);
  // Steps once and traces it.
  ScriptTrace Step() { return Run(1); }

  void ExpectBoxes(size_t count);
  // Back to the state of a fresh test (scripts, variables, stack, window),
  // for tables of cases in one test.
  void Restart();

  static void DefInt(const char* name, int32_t value);
  static void DefText(const char* name, const char* value);
  static int32_t IntVar(const char* name);        // 0x7FFFFFFF when missing or not an int
  static std::string TextVar(const char* name);   // "<missing>" when missing or not a text

  // A frame as text: "top", "wh(5)", "jsb(START,3)", "gsb(FILE,START,4,sub)".
  static std::string FrameText(CVarNode* frame);

  CCoreState m_Core;
  CMsgWindow m_Window{};
  CMsgWindow* m_apWindow[1] = {&m_Window};

 private:
  void ResetState();
  size_t m_nBoxesSeen = 0;
  CCoreState* m_pOldCore = nullptr;
};
