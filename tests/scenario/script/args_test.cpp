/*
 * Tests ParseArgs and the token readers beneath it. ParseArgs reads a parenthesised,
 * comma-separated list into ten argument slots, g_apArg, with one type sign per slot in
 * g_anArgType. The ArgsTest fixture defines script variables and named constants so that literals,
 * variables and constants can be checked side by side. Error cases call AllowBoxes before parsing
 * and then check the count, text and caption of the one message box each shows. TokenTest checks
 * FetchToken, FetchOperator, FetchString, FetchNumber and SkipBlanks on short input and at their
 * buffer limits. FindKeyword is checked on its own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scenario/script/args.h"
#include "scenario/script/token_reader.h"
#include "tests/scenario/script_test_fixture.h"

namespace {

// Variables go into g_ScriptRoot and constants into g_pConstList, and "q" and "CONST_L" are lists,
// so they hold no scalar value for an argument to take.
class ArgsTest : public ScriptTest {
 protected:
  void SetUp() override {
    // The base SetUp runs first, so the variable and constant lists exist before anything is
    // defined in them.
    ScriptTest::SetUp();
    DefInt("reg", 0);
    DefInt("n", 42);
    DefFloat("f", 2.5f);
    DefText("s", "text");
    // 254 bytes, then a two-byte pair on bytes 255 and 256, then "zz". The pair therefore
    // straddles the 255-byte limit that LongTextsAreCutToTheBuffer checks.
    DefText("long", std::string(254, 'a') + "\x82\xA0" + "zz");
    VarListAppend("q", &g_ScriptRoot.m_pVars, VT_LIST, nullptr);
    DefInt("CONST_I", 9, &g_pConstList);
    DefFloat("CONST_F", 0.5f, &g_pConstList);
    DefText("CONST_S", "cs", &g_pConstList);
    VarListAppend("CONST_L", &g_pConstList, VT_LIST, nullptr);
  }
  // Parses and returns what was left unread.
  std::string Parse(const std::string& text) {
    const char* p = text.c_str();
    // ParseArgs moves p past what it consumed, so the returned string is the unread remainder.
    ParseArgs(g_apArg, &p, g_anArgType);
    return p;
  }
  std::string Types() {
    std::string out;
    // An empty slot is drawn as '0', so every result is a ten-character string with one sign per
    // slot.
    for (int t : g_anArgType) out += t ? char(t) : '0';
    return out;
  }
};

TEST_F(ArgsTest, LiteralsVariablesAndConstants) {
  // -0x10 gives -16 and ~0 gives -1. The \" inside a string is an escaped quote. %n, !f and $s
  // read an int, a float and a text variable, and CONST_I reads a named constant.
  std::string rest = Parse("(1,-0x10,~0,0x1F,\"a\\\"b\",'x\",%n,!f,$s,CONST_I,)rest");
  EXPECT_EQ(rest, "rest");
  // Ten arguments exactly: the trailing comma starts none.
  EXPECT_EQ(Types(), "%%%%$$%!$%");
  EXPECT_EQ(ArgInt(0), 1);
  EXPECT_EQ(ArgInt(1), -16);
  EXPECT_EQ(ArgInt(2), -1);
  EXPECT_EQ(ArgInt(3), 31);
  EXPECT_STREQ(ArgText(4), "a\"b");
  EXPECT_STREQ(ArgText(5), "x");  // opened by ', closed by "
  EXPECT_EQ(ArgInt(6), 42);
  EXPECT_EQ(ArgFloat(7), 2.5f);
  EXPECT_STREQ(ArgText(8), "text");
  EXPECT_EQ(ArgInt(9), 9);
  // A well-formed list shows no box.
  EXPECT_TRUE(Platform().Boxes().empty());

  Parse("(CONST_F,CONST_S)");
  // Only two arguments here, yet slots 2 to 9 read '0'. Each parse resets all ten slots, types and
  // values alike, before it reads.
  EXPECT_EQ(Types(), "!$00000000");
  EXPECT_EQ(ArgFloat(0), 0.5f);
  EXPECT_STREQ(ArgText(1), "cs");
  EXPECT_EQ(ArgInt(2), 0);  // cleared
}

TEST_F(ArgsTest, Shapes) {
  struct Case {
    const char* text;
    const char* types;
    const char* rest;
  };
  // An empty item between commas adds no slot, so "(1,,2)" gives two. Leading blanks before '('
  // are skipped, but any other first character leaves the pointer where it was. Text that ends
  // before ')' keeps what was read, and exactly ten arguments fill the slots without a box.
  const Case cases[] = {
      {"(1,,2)", "%%00000000", ""},
      {"( )", "0000000000", ""},
      {"()", "0000000000", ""},
      {"", "0000000000", ""},
      {"x(1)", "0000000000", "x(1)"},  // no '(': no arguments
      {" (3)", "%000000000", ""},
      {"(1", "%000000000", ""},  // the line ends before ')'
      {"(1,2,3,4,5,6,7,8,9,10)", "%%%%%%%%%%", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.text), c.rest) << c.text;
    EXPECT_EQ(Types(), c.types) << c.text;
  }
  EXPECT_TRUE(Platform().Boxes().empty());
}

TEST_F(ArgsTest, QuirksKept) {
  // $ naming an int variable: the int is copied, the type is the sign.
  Parse("($n,%s,!n)");
  // Each type follows the sign written in the script, not the type of the variable named.
  EXPECT_EQ(Types(), "$%!0000000");
  EXPECT_EQ(ArgInt(0), 42);
  EXPECT_STREQ(ArgText(0), "*");  // 42 and zero bytes, ended after four bytes
  EXPECT_STREQ(ArgText(1), "text");
  EXPECT_EQ(ArgInt(2), 42);
  // A negative literal keeps one negation.
  Parse("(-5,-0x7FFFFFFF,-2147483648)");
  EXPECT_EQ(ArgInt(0), -5);
  // 0x7FFFFFFF is INT32_MAX, so this gives the same -INT32_MAX that the clamped -2147483648 on the
  // next line gives.
  EXPECT_EQ(ArgInt(1), -INT32_MAX);
  EXPECT_EQ(ArgInt(2), -INT32_MAX);  // the digits clamp first
}

TEST_F(ArgsTest, Errors) {
  struct Case {
    const char* text;
    const char8_t* message;
    const char* types;
    const char* rest;
  };
  // An undeclared or mistyped variable still stores its slot and parsing goes on, as the "%%" and
  // "$%" type strings show. An unknown or list constant stops the parse at that item. In "(1+2)"
  // the '+' is read as a constant with an empty name.
  const Case cases[] = {
      {"(%nope,5)", u8"引数リスト中の変数%nopeは宣言されていません。", "%%00000000", ""},
      {"($q,5)", u8"引数リスト中の変数$qの型が不正です。", "$%00000000", ""},
      {"(1,NOPE,5)", u8"名前付き定数 NOPE は定義されていません。", "%000000000", ""},
      {"(CONST_L,5)", u8"名前付き定数 CONST_L の値が不正です。", "0000000000", ""},
      {"(1,2,3,4,5,6,7,8,9,10,11,12)", u8"パラメータが多すぎます。以降のパラメータは捨てられます。",
       "%%%%%%%%%%", ""},
      {"(1,2,3,4,5,6,7,8,9,10,,x)", u8"パラメータが多すぎます。以降のパラメータは捨てられます。",
       "%%%%%%%%%%", ""},
      {"(1+2)", u8"名前付き定数  は定義されていません。", "%000000000", ""},
  };
  for (const Case& c : cases) {
    // Each case is allowed one box, and the count is checked against the total shown so far.
    AllowBoxes(1);
    size_t before = Platform().Boxes().size();
    EXPECT_EQ(Parse(c.text), c.rest) << c.text;
    ASSERT_EQ(Platform().Boxes().size(), before + 1) << c.text;
    EXPECT_EQ(Texts().back(), U8(c.message)) << c.text;
    EXPECT_EQ(Captions().back(), U8(u8"デバッグ"));
    EXPECT_EQ(Types(), c.types) << c.text;
  }
  // Slot 0 still holds 1, so the parse stopped at '+' without clearing what it had already stored.
  EXPECT_EQ(ArgInt(0), 1);  // the last case kept its first argument
}

TEST_F(ArgsTest, LongTextsAreCutToTheBuffer) {
  // 254 bytes and a pair that would end on byte 256: cut before the pair.
  Parse("($long)");
  // 254 bytes come back: the pair is dropped whole rather than split, and the fixture's "zz" after
  // it is not reached.
  EXPECT_EQ(std::string(ArgText(0)), std::string(254, 'a'));
}

class TokenTest : public ScriptTest {};

TEST_F(TokenTest, Readers) {
  struct Case {
    void (*reader)(const char**, char*);
    const char* text;
    const char* out;
    const char* rest;
  };
  // FetchToken takes a lead byte and its follower as one unit, even when the follower is '\' or
  // '['. A lead byte with no follower ends the token before it. FetchString undoes \" and \\, ends
  // at an unescaped quote or at the end of the text, and drops a lone trailing backslash.
  // FetchNumber takes a leading '-' or '~', hex digits even without 0x, and stops at a period.
  const Case cases[] = {
      {FetchToken, "ab_9(1)", "ab_9", "(1)"},
      {FetchToken, "\x95\x5C[x]", "\x95\x5C", "[x]"},  // '\' as a follower is no escape
      {FetchToken, "a\x81[b", "a\x81[b", ""},         // nor '['
      {FetchToken, "+a", "", "+a"},
      {FetchToken, "a\x82", "a", "\x82"},  // a lead byte without a follower
      {FetchOperator, "==1", "==", "1"},
      {FetchOperator, "`=2", "`=", "2"},
      {FetchOperator, "<3", "<", "3"},
      {FetchOperator, "!x", "!", "x"},
      {FetchOperator, "a=", "", "a="},
      {FetchString, "ab\"cd", "ab", "cd"},
      {FetchString, "a\\\"b\\\\c\"", "a\"b\\c", ""},
      {FetchString, "\x95\\\"x", "\x95\\", "x"},  // the pair is one character
      {FetchString, "\\\x95\\\"", "\x95\\", ""},  // an escaped double-byte character
      {FetchString, "open", "open", ""},
      {FetchString, "a\\", "a", ""},
      {FetchNumber, "-0x1fg", "-0x1f", "g"},
      {FetchNumber, "~12.5", "~12", ".5"},
      {FetchNumber, "ABCz", "ABC", "z"},
      {FetchNumber, "x1", "", "x1"},
  };
  for (const Case& c : cases) {
    const char* p = c.text;
    char out[kTokenBufSize];
    c.reader(&p, out);
    EXPECT_STREQ(out, c.out) << c.text;
    EXPECT_STREQ(p, c.rest) << c.text;
  }
  const char* p = " \t x";
  // Both spaces and tabs are passed over.
  SkipBlanks(&p);
  EXPECT_STREQ(p, "x");
  EXPECT_TRUE(Platform().Boxes().empty());
}

// A lead byte at every position around the 255-byte limit: never half a
// pair, never past the buffer, the rest passed over.
TEST_F(TokenTest, OverlongReadsAreCutAndShown) {
  struct Case {
    void (*reader)(const char**, char*);
    std::string text;
    std::string out;
    const char8_t* caption;  // null: no box
  };
  const std::string a253(253, 'a'), a254(254, 'a'), a255(255, 'a');
  // The limit is 255 bytes. 253 bytes and a pair end on byte 255 and fit, while 254 bytes and a
  // pair would end on byte 256 and are cut to 254 with a box. Exactly 255 bytes with nothing after
  // them shows no box. FetchNumber's limit is 31 digits.
  const Case cases[] = {
      {FetchToken, a253 + "\x82\xA0", a253 + "\x82\xA0", nullptr},
      {FetchToken, a254 + "\x82\xA0", a254, u8"トークン取得エラー"},
      {FetchToken, a255 + "\x82\xA0", a255, u8"トークン取得エラー"},
      {FetchToken, a255 + "b", a255, u8"トークン取得エラー"},
      {FetchToken, a255, a255, nullptr},
      {FetchString, a254 + "\x82\xA0\"", a254, u8"文字列取得エラー"},
      {FetchString, a255 + "\"", a255, nullptr},
      {FetchString, a255 + "bc\"", a255, u8"文字列取得エラー"},
      {FetchNumber, std::string(31, '1'), std::string(31, '1'), nullptr},
      {FetchNumber, std::string(40, '1'), std::string(31, '1'), u8"数値取得エラー"},
  };
  for (const Case& c : cases) {
    // The appended ')' must be where p stops, which proves that the part of the input past the
    // limit was passed over and not left for the next read.
    std::string text = c.text + ")";
    const char* p = text.c_str();
    char out[kTokenBufSize + 1];
    // The byte past kTokenBufSize is a guard: if a reader wrote beyond its buffer, this 'Z' would
    // change.
    out[kTokenBufSize] = 'Z';
    if (c.caption) AllowBoxes(1);
    size_t before = Platform().Boxes().size();
    c.reader(&p, out);
    EXPECT_EQ(std::string(out), c.out) << c.text.size();
    EXPECT_EQ(out[kTokenBufSize], 'Z');
    EXPECT_STREQ(p, ")") << c.text.size();
    EXPECT_EQ(Platform().Boxes().size(), before + (c.caption ? 1 : 0)) << c.text.size();
    if (c.caption) {
      EXPECT_EQ(Captions().back(), U8(c.caption));
      EXPECT_EQ(Platform().Boxes().back().text, c.out);  // the cut text is shown
    }
  }
}

TEST(FindKeyword, FirstEqualWord) {
  const char* const table[] = {"ab", "abc", "ab", ""};
  // Index 0 is returned although "ab" also appears at index 2, so the first equal entry wins.
  EXPECT_EQ(FindKeyword("ab", table), 0);
  EXPECT_EQ(FindKeyword("abc", table), 1);
  // A prefix of an entry does not match: only whole equal words count.
  EXPECT_EQ(FindKeyword("a", table), -1);
  // The empty entry ends the table, and an empty word gives -1.
  EXPECT_EQ(FindKeyword("", table), -1);
}

}  // namespace
