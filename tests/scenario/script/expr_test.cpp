/*
 * Tests EvalExpr and EvalCondition. EvalExpr evaluates a 32-bit integer expression from a char
 * pointer and leaves the pointer on the first byte it did not use. EvalCondition compares two
 * integer, float or text values and returns 1 or 0. The fixture defines int, float and text
 * variables at the edges of their ranges. The tests cover precedence, wrap-around, the boxes for
 * division by zero, missing parentheses and deep nesting, variable errors, which operators a
 * condition accepts, and the shared helpers WrapDiv, WrapRem, IntPower and TruncToInt.
 */
#include <gtest/gtest.h>

#include <string>

#include "scenario/script/expr.h"
#include "tests/scenario/script_test_fixture.h"

namespace {

// "big" and "min" are the int extremes. "huge" is a float beyond the int range, and "e" is an
// empty text.
class ExprTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    DefInt("reg", 0);
    DefInt("x", 7);
    DefInt("big", INT32_MAX);
    DefInt("min", INT32_MIN);
    DefFloat("f", 1.5f);
    DefFloat("neg", -2.75f);
    DefFloat("huge", 1e20f);
    DefText("s", "abc");
    DefText("t", "abd");
    DefText("e", "");
  }
  // Evaluates and returns the value; `rest` receives what was left unread.
  int32_t Eval(const std::string& text, std::string* rest = nullptr) {
    const char* p = text.c_str();
    int32_t v = EvalExpr(&p);
    // rest is optional; when given, it receives the unread remainder for checking where evaluation
    // stopped.
    if (rest) *rest = p;
    return v;
  }
  int Cond(const std::string& text) {
    // Each condition text ends with ')', as it does inside a directive's parentheses.
    const char* p = text.c_str();
    return EvalCondition(&p);
  }
};

TEST_F(ExprTest, ValuesAndPrecedence) {
  struct Case {
    const char* text;
    int32_t value;
    const char* rest;
  };
  // ` is the power operator and ^ is exclusive or: 2^3`2 is 2^(3`2) = 2^9 = 11. 12&10|1 gives
  // (12&10)|1 = 8|1 = 9. Division truncates toward zero and the remainder takes the dividend's
  // sign. In %x%3, the second % is read as the operator, giving 7%3 = 1.
  const Case cases[] = {
      {"2+3*4", 14, ""},
      {"2^3`2", 11, ""},  // the power binds tighter than exclusive or
      {"10-2-3", 5, ""},
      {"5--3", 8, ""},
      {"0x1F", 31, ""},
      {"31", 31, ""},
      {"~0", -1, ""},
      {"-0x10", -16, ""},
      {"(2+3)*4", 20, ""},
      {"12&10|1", 9, ""},
      {"-7/2", -3, ""},
      {"-7%2", -1, ""},
      {"7%-2", 1, ""},
      {"2`10", 1024, ""},
      {"2`-1", 0, ""},  // the reciprocal, truncated
      {"-2`3", -8, ""},
      {"0`0", 1, ""},
      {"2`31", INT32_MIN, ""},  // past the int range
      {"%x*2+1", 15, ""},
      {"%x%3", 1, ""},
      {"!f*4", 4, ""},  // the float truncated first
      {"!neg", -2, ""},
      {"!huge", INT32_MIN, ""},
      {" 1 + 2 ", 3, ""},
      {"3)", 3, ")"},
      {"4,5", 4, ",5"},
      {"a+1", 0, "a+1"},  // a letter has no value: 0, and the pointer stays
      {"\"q\"", 0, "\"q\""},
  };
  for (const Case& c : cases) {
    std::string rest;
    EXPECT_EQ(Eval(c.text, &rest), c.value) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
  }
}

TEST_F(ExprTest, WrapsAround) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Results wrap in 32 bits. %big*2 is 0xFFFFFFFE, which is -2, and 0x7FFFFFFF*0x7FFFFFFF is
  // 2^62-2^32+1, whose low 32 bits give 1. 65536*65536 is 2^32, which gives 0.
  const Case cases[] = {
      {"%big+1", INT32_MIN},
      {"%min-1", INT32_MAX},
      {"%big*2", -2},
      {"%min/-1", INT32_MIN},
      {"%min%-1", 0},
      {"0x7FFFFFFF*0x7FFFFFFF", 1},
      {"65536*65536", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.text), c.value) << c.text;
}

TEST_F(ExprTest, DivisionByZeroShowsItsBoxAndGoesOn) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // In these cases, division by zero gives 1 and remainder by zero gives 0, and evaluation goes
  // on. So 7/0*5+1 is 1*5+1 = 6.
  const Case cases[] = {{"7/0", 1}, {"7%0", 0}, {"7/0*5+1", 6}, {"3+7%(2-2)", 3}};
  for (const Case& c : cases) {
    size_t before = Platform().Boxes().size();
    AllowBoxes(1);
    EXPECT_EQ(Eval(c.text), c.value) << c.text;
    ASSERT_EQ(Platform().Boxes().size(), before + 1) << c.text;
    EXPECT_EQ(Captions().back(), U8(u8"ゼロ除算エラー"));
    EXPECT_EQ(Texts().back(), U8(u8"式の記述に誤りがあります。正しい値は返りません。"));
    // The box is a plain MB_OK box.
    EXPECT_EQ(Platform().Boxes().back().type, uint32_t(MB_OK));
  }
}

TEST_F(ExprTest, MissingParenthesis) {
  AllowBoxes(1);
  std::string rest;
  EXPECT_EQ(Eval("(1+2", &rest), 3);
  EXPECT_EQ(Captions(), std::vector<std::string>{U8(u8"文法エラー")});
  EXPECT_EQ(Texts().back(), U8(u8"閉じカッコが見つかりません。"));
  AllowBoxes(1);
  // The ']' stands where ')' should be; it is passed over after the box, so evaluation goes on to
  // add 4, giving 3+4 = 7.
  EXPECT_EQ(Eval("(1+2]+4", &rest), 7);  // the byte in its place is passed over
  EXPECT_EQ(rest, "");
}

TEST_F(ExprTest, DeepNestingGivesUpWithOneBox) {
  std::string deep(5000, '(');
  deep += "1";
  deep += std::string(5000, ')');
  AllowBoxes(1);
  std::string rest;
  // Past the nesting limit the value is 0, only one box is shown, and the whole text is consumed.
  EXPECT_EQ(Eval(deep, &rest), 0);
  EXPECT_EQ(Platform().Boxes().size(), 1u);
  EXPECT_EQ(rest, "");
  // Nesting within the limit is evaluated.
  EXPECT_EQ(Eval(std::string(100, '(') + "6" + std::string(100, ')') + "*7"), 42);
}

TEST_F(ExprTest, UndeclaredAndMistypedVariables) {
  AllowBoxes(2);
  // An undeclared variable shows a box and counts as 0, so %nope+1 gives 1.
  EXPECT_EQ(Eval("%nope+1"), 1);
  EXPECT_EQ(Eval("!nope"), 0);
  EXPECT_EQ(Captions(), (std::vector<std::string>{U8(u8"デバッグ"), U8(u8"デバッグ")}));
  EXPECT_EQ(Texts()[0], U8(u8"変数 %nope は宣言されていません。"));
  // An int factor naming a text reads the text's first bytes; an empty text
  // reads its zeroed block, never past it.
  EXPECT_EQ(Eval("%s"), int32_t('a' | 'b' << 8 | 'c' << 16));
  EXPECT_EQ(Eval("%e"), 0);
}

TEST_F(ExprTest, Conditions) {
  struct Case {
    const char* text;
    int value;
  };
  // Ints and floats compare with each other. Texts compare bytewise as unsigned, so 0xE0 sorts
  // above 'a' and the last case gives 0.
  const Case cases[] = {
      {"!f>1)", 1},      {"!f==1)", 0},       {"!f>=1.9)", 1},  // the literal stops at the period
      {"%x==7)", 1},     {"%x!=7)", 0},       {"%x<8)", 1},     {"%x<=7)", 1},
      {"%x>=8)", 0},     {"-1<0)", 1},        {"0x10==16)", 1}, {"%min<%big)", 1},
      {"%x>!f)", 1},     {"!neg<%x)", 1},
      {"NAME==0)", 1},   {"NAME==1)", 0},  // named constants read as 0
      {"$s==\"abc\")", 1}, {"$s!=$t)", 1},    {"$s<$t)", 1},    {"$t>$s)", 1},
      {"\"ab\"<$s)", 1},   {"$e<\"a\")", 1},  {"\"\xE0\x40\"<\"a\")", 0},  // unsigned bytes
      {"$s==$s)", 1},    {"$s>$s)", 0},
  };
  // NAME is defined as 5, yet the cases expect NAME==0 to be true: in a condition, a named
  // constant reads as 0.
  DefInt("NAME", 5, &g_pConstList);
  for (const Case& c : cases) EXPECT_EQ(Cond(c.text), c.value) << c.text;
}

TEST_F(ExprTest, ConditionOperatorErrors) {
  struct Case {
    const char* text;
    const char8_t* message;
  };
  // Text conditions accept ==, !=, < and >. Numeric conditions reject assignment forms and a
  // missing operator.
  const Case cases[] = {
      {"$s<=$t)", u8"文字列の関係演算に使えない演算子が使用されています。"},
      {"$s>=$t)", u8"文字列の関係演算に使えない演算子が使用されています。"},
      {"$s=$t)", u8"文字列の関係演算に使えない演算子が使用されています。"},
      {"%x+=1)", u8"数値の関係演算に使えない演算子が使用されています。"},
      {"%x=1)", u8"数値の関係演算に使えない演算子が使用されています。"},
      {"%x)", u8"数値の関係演算に使えない演算子が使用されています。"},
  };
  for (const Case& c : cases) {
    AllowBoxes(1);
    // Each rejected operator gives 0 alongside its box.
    EXPECT_EQ(Cond(c.text), 0) << c.text;
    EXPECT_EQ(Texts().back(), U8(c.message)) << c.text;
    EXPECT_EQ(Captions().back(), U8(u8"デバッグ"));
  }
}

TEST_F(ExprTest, SharedArithmetic) {
  // INT32_MIN/-1 wraps to itself instead of trapping, and the matching remainder is 0.
  EXPECT_EQ(WrapDiv(INT32_MIN, -1), INT32_MIN);
  EXPECT_EQ(WrapRem(INT32_MIN, -1), 0);
  EXPECT_EQ(WrapDiv(-7, 2), -3);
  EXPECT_EQ(IntPower(2, 3), 8);
  // The exponent INT32_MIN is even, so a base of -1 gives 1.
  EXPECT_EQ(IntPower(-1, INT32_MIN), 1);
  EXPECT_EQ(IntPower(0, -1), INT32_MIN);  // 1/0
  // TruncToInt truncates toward zero and clamps to the int range, as the next two lines show.
  EXPECT_EQ(TruncToInt(-2.9), -2);
  EXPECT_EQ(TruncToInt(2147483647.9), INT32_MAX);
  EXPECT_EQ(TruncToInt(-2147483648.9), INT32_MIN);
}

}  // namespace
