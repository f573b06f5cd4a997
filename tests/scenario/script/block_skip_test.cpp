#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/script/block_skip.h"

namespace {

// A line list as the loader makes it: '$' nodes named by their numbers.
class Lines {
 public:
  explicit Lines(const std::vector<std::string>& texts) {
    int n = 1;
    for (const std::string& t : texts) VarListAppend(std::to_string(n++).c_str(), &m_pHead, VT_STRING, t.c_str());
  }
  ~Lines() { VarListFree(&m_pHead); }
  CVarNode* Line(int number) { return VarListFind(&m_pHead, std::to_string(number).c_str()); }
  int Number(const CVarNode* node) { return node ? std::stoi(node->m_szName) : 0; }

 private:
  CVarNode* m_pHead = nullptr;
};

TEST(SkipBlock, FindsTheClosingDirective) {
  Lines lines({
      "^if(%a==1)",    // 1
      "text",          // 2
      "^if(%b==1)",    // 3
      "^else",         // 4
      "^endi",         // 5
      "^elif(%a==2)",  // 6
      "^else",         // 7
      "%x=1",          // 8
      "^wh(%x<3)",     // 9
      "^endw",         // 10
      "^endi",         // 11
      "^sw(%a)",       // 12
      "^sw(%b)",       // 13
      "^ends",         // 14
      "^ends",         // 15
      "^macro(\"M\")", // 16
      "^endm",         // 17
  });
  struct Case {
    int start;
    BlockKind kind;
    int stop_at_else;
    int end;  // 0: not found
  };
  const Case cases[] = {
      {2, BLOCK_IF, 0, 11},  // passes over the nested if on lines 3 to 5
      {2, BLOCK_IF, 1, 6},   // the nested block's else does not stop it
      {4, BLOCK_IF, 0, 5},
      {7, BLOCK_IF, 0, 11},  // from an else line to the matching endi
      {7, BLOCK_IF, 1, 7},   // the else line itself
      {8, BLOCK_IF, 1, 11},
      {9, BLOCK_WH, 0, 0},   // starting on the opening line counts it as nested
      {10, BLOCK_WH, 0, 10},
      {13, BLOCK_SW, 0, 15},
      {14, BLOCK_SW, 0, 14},
      {1, BLOCK_MACRO, 0, 0},  // the macro of line 16 is nested in this one
      {17, BLOCK_MACRO, 0, 17},
      {12, BLOCK_FOR, 0, 0},
      {16, BLOCK_DO, 0, 0},
  };
  for (const Case& c : cases) {
    CVarNode* node = lines.Line(c.start);
    EXPECT_EQ(SkipBlock(&node, c.kind, c.stop_at_else), c.end ? 1 : 0) << c.start;
    EXPECT_EQ(lines.Number(node), c.end) << c.start;
  }
}

TEST(SkipBlock, DeepNestingAndDirectiveWords) {
  std::vector<std::string> texts(3000, "^do");
  texts.insert(texts.end(), 3000, "^untl(%a==1)");
  Lines lines(texts);
  CVarNode* node = lines.Line(2);  // inside the block of line 1
  EXPECT_EQ(SkipBlock(&node, BLOCK_DO, 0), 1);
  EXPECT_EQ(lines.Number(node), 6000);  // the closer of line 1's block
  EXPECT_STREQ(g_aDirectives[0], "jp");
  EXPECT_STREQ(g_aDirectives[22], "endm");
  EXPECT_STREQ(g_aDirectives[23], "");
}

}  // namespace
