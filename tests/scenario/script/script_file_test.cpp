/*
 * Tests how script source becomes the interpreter's line lists. ReadScriptLine turns Shift-JIS
 * source into logical lines: it drops comments and blanks, joins text lines, merges choices and
 * shows boxes for bad text. LoadScript numbers those lines, fills the label, sub-label and macro
 * lists and sets the start line, looking for the file as plain text, as a packed file or as an
 * archive member. LoadScript works through globals, so the fixture frees them after each test.
 * Message boxes are answered ahead of time through the headless platform and gathered with
 * TakeBoxes.
 */
#include "scenario/script/script_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/arc.h"
#include "platform/sjis.h"
#include "scenario/script/script_context.h"
#include "scenario/script/script_line.h"
#include "scenario/message/text_mode.h"
#include "tests/support/aos_writer.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/huff_encoder.h"

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;
using Boxes = std::vector<std::pair<std::string, std::string>>;  // caption, text (UTF-8)

// Boxes are compared as UTF-8 so that mismatches print readably.
std::string Utf8(const std::string& sjis) { return plat::SjisToUtf8(sjis); }

class ScriptFileTest : public HeadlessTest {
 protected:
  // Resets every global the tests touch, so a later test starts with no file read, no variables
  // and text mode 0. g_pScrArc is cleared before the archive it points at is destroyed.
  void TearDown() override {
    FreeScriptData();
    VarListFree(&g_ScriptRoot.m_pVars);
    g_ScriptRoot.m_pLineNode = nullptr;
    g_ScriptRoot.m_nLine = 0;
    g_nTextMode = 0;
    g_pScrArc = nullptr;
    m_pArc.reset();
    HeadlessTest::TearDown();
  }

  // Every logical line of `text` (UTF-8 source, read as Shift-JIS).
  static Lines ReadAll(const std::string& sjis, size_t bufSize = kScriptLineSize, bool joinLines = true) {
    std::vector<char> buf(bufSize);
    Lines out;
    // Each call moves p past one logical line, so the loop stops at the first NUL; a NUL inside
    // the data therefore ends it there. joinLines false stands for text mode 2.
    const char* p = sjis.c_str();
    while (*p) out.push_back(ReadScriptLine(buf.data(), buf.size(), &p, joinLines));
    return out;
  }

  // Answers `count` boxes and gives back the ones shown since the last call.
  void ExpectBoxes(size_t count) {
    // Answers are queued before the code runs, one for each box it is expected to show.
    for (size_t i = 0; i < count; ++i) Platform().ExpectBox(IDOK);
  }
  // m_nSeen marks how many boxes earlier calls returned, so each call gives only the new ones;
  // every box must be a plain OK box.
  Boxes TakeBoxes() {
    Boxes out;
    auto all = Platform().Boxes();
    for (size_t i = m_nSeen; i < all.size(); ++i) {
      out.emplace_back(Utf8(all[i].caption), Utf8(all[i].text));
      EXPECT_EQ(all[i].type, uint32_t(MB_OK));
    }
    m_nSeen = all.size();
    return out;
  }

  // The line list as texts, checking that the nodes are named 1, 2, ...
  // and, for the file's lines, that jumps by number find the same nodes.
  static Lines LineTexts(CVarNode* head = g_pLineList) {
    // Only the file's own list is reachable by line number, so the FileLine checks are skipped for
    // a macro body, whose nodes are still numbered from 1.
    const bool file = head == g_pLineList;
    Lines out;
    for (CVarNode* n = head; n; n = n->m_pNext) {
      EXPECT_EQ(n->m_szName, std::to_string(out.size() + 1));
      out.push_back(VarText(n));
      if (file) {
        EXPECT_EQ(FileLine(int(out.size())), n);
      }
    }
    if (file) {
      EXPECT_EQ(FileLine(int(out.size()) + 1), nullptr);
    }
    return out;
  }
  // Pairs each label's name with the line number stored as its value.
  static std::vector<std::pair<std::string, int>> Labels(CVarNode* head) {
    std::vector<std::pair<std::string, int>> out;
    for (CVarNode* n = head; n; n = n->m_pNext) out.emplace_back(n->m_szName, VarInt(n));
    return out;
  }

  // The archive written here is opened and installed as g_pScrArc, the one LoadScript searches
  // after the folders; m_pArc keeps it alive until TearDown. An ASSERT failing here only returns
  // from this helper.
  void WriteArchive(const std::vector<aos::Member>& members) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(aos::BuildArchive("SCR.AOS", members, &bytes));
    std::string path = WriteFile("SCR.AOS", bytes);
    m_pArc = std::make_unique<CArc>();
    ASSERT_EQ(m_pArc->Open(path, 0), 1);
    g_pScrArc = m_pArc.get();
  }

  std::unique_ptr<CArc> m_pArc;
  size_t m_nSeen = 0;
};

// Packed by huff::Encode, the form expected of SCR files and archive members.
std::vector<uint8_t> Packed(const std::string& text) {
  return huff::Encode(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST_F(ScriptFileTest, LogicalLines) {
  // kBadEscape lacks the full stop, which tells a bad escape's box apart from a bad character's.
  const char8_t* kBad = u8"表示文字列が不正です。";
  const char8_t* kBadEscape = u8"表示文字列が不正です";
  const char8_t* kDebug = u8"デバッグ";
  const char8_t* kBadName = u8"名前表示指定が不正です。";
  // Each case gives the source, the text mode, the logical lines it must yield and the boxes in
  // order. A refused line comes back as far as it was read, and after a bad character an extra
  // empty line follows. A name that is not closed, or is followed by a sign, adds a box of its own
  // before the usual one.
  const struct {
    const char* name;
    int mode;
    const char8_t* text;
    std::vector<const char8_t*> lines;
    std::vector<std::pair<const char8_t*, const char8_t*>> boxes;
  } cases[] = {
      {"empty line", 0, u8"\r\n", {u8""}, {}},
      {"comments take no line", 0, u8"# one\r\n  # two\r\nabc\r\n", {u8"abc"}, {}},
      {"statement blanks dropped", 0, u8"  a = 1  # note\r\nb\r\n", {u8"a=1", u8"b"}, {}},
      {"blanks inside quotes too", 0, u8"$s = \"a b\"\r\n", {u8"$s=\"ab\""}, {}},
      {"statement keeps pairs", 0, u8"$t=\"表\"\r\n", {u8"$t=\"表\""}, {}},
      {"outside every class: two empty lines", 0, u8"?x\r\nz\r\n", {u8"", u8"", u8"z"}, {}},
      {"choices over three lines", 0, u8"/はい\r\n/いいえ\r\n//\r\nx\r\n",
       {u8"/はい/いいえ//", u8"x"}, {}},
      {"choice drops ASCII, blanks, comments", 0, u8"/は a1$_い # c\r\n/いいえ//tail\r\nx\r\n",
       {u8"/はい/いいえ//", u8"x"}, {}},
      {"text joins in mode 0", 0, u8"あ\r\nい\r\n", {u8"あ\\nい"}, {}},
      {"text joins in mode 1", 1, u8"あ\r\nい\r\n", {u8"あ\\nい"}, {}},
      {"no join in mode 2", 2, u8"あ\r\nい\r\n", {u8"あ", u8"い"}, {}},
      {"a speaker name joins in mode 2", 2, u8"[名]あ\r\nい\r\n", {u8"[名]あ\\nい"}, {}},
      {"name alone on its line", 2, u8"[名]  # who\r\nあいう\r\n", {u8"[名]あいう"}, {}},
      {"name alone, then an escape line", 2, u8"[名]\r\n \\cV01「あ」\r\n", {u8"[名]\\cV01「あ」"}, {}},
      // a line that holds no text is left whole
      {"name alone, then a command", 0, u8"[名]\r\nwait(100)\r\n", {u8"[名]", u8"wait(100)"}, {}},
      {"name alone, then a section", 0, u8"[名]\r\n::NEXT\r\n", {u8"[名]", u8"::NEXT"}, {}},
      {"name alone, then a name", 0, u8"[名]\r\n[次]あ\r\n", {u8"[名]", u8"[次]あ"}, {}},
      {"name alone, then an empty line", 0, u8"[名]\r\n\r\nあ\r\n", {u8"[名]", u8"", u8"あ"}, {}},
      {"name alone at the end", 0, u8"[名]\r\n", {u8"[名]"}, {}},
      // after a page end or an end without prompt no line joins
      {"page end ends the joined lines", 0, u8"あ\\f\r\nい\r\nう\r\n", {u8"あ\\f", u8"い\\nう"}, {}},
      {"so does an end without prompt", 1, u8"あ\r\nい\\I\r\n@nう\r\n", {u8"あ\\nい\\I", u8"@nう"}, {}},
      {"also after a name", 2, u8"[名]あ\\F\r\nい\r\n", {u8"[名]あ\\F", u8"い"}, {}},
      {"'@' line joins", 0, u8"あ\r\n@nい\r\n", {u8"あ\\n@nい"}, {}},
      {"'[' line does not join", 0, u8"あ\r\n[名]い\r\n", {u8"あ", u8"[名]い"}, {}},
      {"backslash line does not join", 0, u8"あ\r\n\\nい\r\n", {u8"あ", u8"\\nい"}, {}},
      {"empty line does not join", 0, u8"あ\r\n\r\nい\r\n", {u8"あ", u8"", u8"い"}, {}},
      {"comment line ends a text", 0, u8"あ\r\n# c\r\nい\r\n", {u8"あ", u8"い"}, {}},
      {"comment after a text", 0, u8"あ # c\r\nい\r\n", {u8"あ", u8"い"}, {}},
      {"blanks dropped, full-width space kept", 0, u8"あ　 \tい\r\n", {u8"あ　い"}, {}},
      {"escapes copied", 0, u8"あ\\n\\P\\f\\i\\0@9い\r\n", {u8"あ\\n\\P\\f\\i\\0@9い"}, {}},
      {"h t v dropped", 0, u8"あ\\hい@Tう\\vえ\r\n", {u8"あいうえ"}, {}},
      {"voice name keeps blanks, goes on", 2, u8"\\cV01 x\r\nあ\r\n", {u8"\\cV01 xあ"}, {}},
      {"voice name ends at a character", 0, u8"@Cv1「あ」\r\n", {u8"@Cv1「あ」"}, {}},
      {"string variable name", 0, u8"あ\\sna me[名]い\r\n", {u8"あ\\sname[名]い"}, {}},
      {"byte not allowed", 0, u8"あx\r\nい\r\n", {u8"あx", u8"", u8"い"}, {{kBad, u8"あx"}}},
      {"bad escape", 0, u8"あ\\zい\r\nう\r\n", {u8"あ", u8"", u8"う"}, {{kBadEscape, u8"あ"}}},
      // a name not closed ends at its line end; the next line is whole
      {"name not closed", 0, u8"[名あ\r\nい\r\n", {u8"[名あ", u8"い"}, {{kDebug, kBadName}, {kBad, u8"[名あ"}}},
      {"name not closed, then a command", 2, u8"[名あ\r\ndebug(\"x\")\r\n", {u8"[名あ", u8"debug(\"x\")"},
       {{kDebug, kBadName}, {kBad, u8"[名あ"}}},
      {"name not closed, then a choice", 0, u8"あ[名\r\n/い//\r\n", {u8"あ[名", u8"/い//"},
       {{kDebug, kBadName}, {kBad, u8"あ[名"}}},
      {"name followed by a sign", 0, u8"[名]x\r\n", {u8"[名]x", u8""},
       {{kDebug, kBadName}, {kBad, u8"[名]x"}}},
      {"end of data inside a text", 0, u8"あ\\", {u8"あ"}, {{kBadEscape, u8"あ"}}},
      {"end of data inside a choice", 0, u8"/あ/い", {u8"/あ/い"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectBoxes(c.boxes.size());
    // Only mode 2 turns joining off, matching the mode cases above.
    Lines got = ReadAll(Sjis(c.text), kScriptLineSize, c.mode != 2);
    Lines want;
    for (auto* l : c.lines) want.push_back(Sjis(l));
    EXPECT_EQ(got, want);
    Boxes wantBoxes;
    for (auto& b : c.boxes) wantBoxes.emplace_back(U8(b.first), U8(b.second));
    EXPECT_EQ(TakeBoxes(), wantBoxes);
  }
}

TEST_F(ScriptFileTest, LinesAreCutOnCharacterBoundaries) {
  // "aあいb" as a statement and as a text, then the next line, for buffers
  // of every size around the cut points: a pair is never split, the cut line
  // is terminated and the next line is read whole.
  const std::string stmt = Sjis(u8"aあいb\r\nz\r\n");
  const std::string text = Sjis(u8"あい\\nう\r\n\r\nz\r\n");
  // Worked through for a buffer of 5: four bytes and the terminator fit. a (1 byte) plus あ (2)
  // makes 3 and い would make 5, so the statement stops at aあ, while the text あい fits exactly. The
  // text's \n is two bytes, so sizes 7 and 8 both end there and う needs 9.
  const struct {
    size_t size;
    const char8_t* stmt;
    const char8_t* text;
  } cases[] = {
      {2, u8"a", u8""},       {3, u8"a", u8"あ"},
      {4, u8"aあ", u8"あ"},   {5, u8"aあ", u8"あい"},  {6, u8"aあい", u8"あい"},
      {7, u8"aあいb", u8"あい\\n"}, {8, u8"aあいb", u8"あい\\n"}, {9, u8"aあいb", u8"あい\\nう"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(ReadAll(stmt, c.size), (Lines{Sjis(c.stmt), "z"}));
    EXPECT_EQ(ReadAll(text, c.size), (Lines{Sjis(c.text), "", "z"}));
  }
  // A lead byte as the last byte of the data stays one byte.
  EXPECT_EQ(ReadAll("ab\x82"), (Lines{"ab\x82"}));
  EXPECT_EQ(ReadAll("/\x82"), (Lines{"/\x82"}));
  // Past 64 KB: cut and terminated, numbering unharmed.
  std::string longLine = std::string(70000, 'a') + "\r\nz\r\n";
  Lines got = ReadAll(longLine);
  ASSERT_EQ(got.size(), 2u);
  // One byte of the buffer goes to the terminator, and the rest of the 70000-byte line yields no
  // second line.
  EXPECT_EQ(got[0], std::string(kScriptLineSize - 1, 'a'));
  EXPECT_EQ(got[1], "z");
}

TEST_F(ScriptFileTest, NumbersLinesLabelsSubLabelsAndMacros) {
  WriteFile("txt/main.TXT", Sjis(u8"::START\r\n"        // 1
                                 u8"a=1\r\n"            // 2
                                 u8"^macro(\"M\")\r\n"  // definition: no number
                                 u8"x\r\n"
                                 u8"^endm\r\n"
                                 u8"\r\n"               // 3
                                 u8"?\r\n"              // 4, 5
                                 u8":sub\r\n"           // 6
                                 u8"/あ\r\n/い\r\n//\r\n"  // 7
                                 u8"::NEXT\r\n"         // 8
                                 u8":other\r\n"         // 9
                                 u8"::END\r\n"          // 10
                                 u8"after the end\r\n"));
  // Line numbers count logical lines in the file's list; the lines of a macro definition go to the
  // macro instead, together with the closing ^endm.
  EXPECT_EQ(LoadScript("main"), 1);
  EXPECT_EQ(LineTexts(), (Lines{"::START", "a=1", "", "", "", ":sub", Sjis(u8"/あ/い//"), "::NEXT",
                                ":other", "::END"}));
  using L = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(Labels(g_pLabelList), (L{{"START", 1}, {"NEXT", 8}, {"END", 10}}));
  EXPECT_EQ(Labels(g_pSubLabelList), (L{{"sub", 6}}));
  // Without a label, LoadScript starts at the ::START line, number 1.
  EXPECT_EQ(g_ScriptRoot.m_nLine, 1);
  ASSERT_NE(g_ScriptRoot.m_pLineNode, nullptr);
  EXPECT_STREQ(VarText(g_ScriptRoot.m_pLineNode), "::START");
  CVarNode* macro = VarListFind(&g_pMacroList, "M");
  ASSERT_NE(macro, nullptr);
  // The macro body, kept with its ^endm, is a list of its own numbered from 1.
  EXPECT_EQ(LineTexts(macro->m_pList), (Lines{"x", "^endm"}));

  // Another section: its own sub labels; the label may name the last line.
  EXPECT_EQ(LoadScript("main", "NEXT"), 1);
  EXPECT_EQ(g_ScriptRoot.m_nLine, 8);
  EXPECT_EQ(Labels(g_pSubLabelList), (L{{"other", 9}}));
  EXPECT_EQ(LoadScript("main", "END"), 1);
  EXPECT_EQ(g_ScriptRoot.m_nLine, 10);
  // Sub labels are only those after the chosen section's label and before the next one, so the
  // last section has none.
  EXPECT_EQ(g_pSubLabelList, nullptr);
}

TEST_F(ScriptFileTest, ReloadKeepsNumberingAndOtherFilesCannotReuseAMacro) {
  const std::string body = Sjis(u8"::START\r\n^macro(\"M\")\r\nx\r\n^endm\r\ny\r\n::END\r\n");
  WriteFile("txt/one.TXT", body);
  WriteFile("txt/two.TXT", body);
  ASSERT_EQ(LoadScript("one"), 1);
  const Lines first = LineTexts();
  EXPECT_EQ(first, (Lines{"::START", "y", "::END"}));
  ASSERT_EQ(LoadScript("ONE"), 1);  // the same file, however it is spelt
  EXPECT_EQ(LineTexts(), first);
  EXPECT_EQ(TakeBoxes(), Boxes{});

  ExpectBoxes(1);
  // M belongs to one, so two's definition is refused with a box, and its body stays among two's
  // lines along with the ^endm.
  ASSERT_EQ(LoadScript("two"), 1);
  EXPECT_EQ(TakeBoxes(), (Boxes{{U8(u8"マクロ名設定エラー"), U8(u8"マクロ名 M は既に使用されています。")}}));
  EXPECT_EQ(LineTexts(), (Lines{"::START", "x", "^endm", "y", "::END"}));
}

// Text lines join in every mode but 2; a file keeps the numbering of its
// first reading in this run, whatever the mode at a later one.
TEST_F(ScriptFileTest, AFileKeepsTheNumberingOfItsFirstReading) {
  const std::string text = Sjis(u8"::START\r\nあ\r\nい\r\n^macro(\"J\")\r\nう\r\nえ\r\n^endm\r\nx\r\n::END\r\n");
  WriteFile("txt/joined.TXT", text);
  WriteFile("txt/apart.TXT", text);
  const Lines joined = {"::START", Sjis(u8"あ\\nい"), "x", "::END"};
  const Lines apart = {"::START", Sjis(u8"あ"), Sjis(u8"い"), "x", "::END"};
  // Mode 0 joins あ and い, and the macro body joins the same way.
  g_nTextMode = 0;
  ASSERT_EQ(LoadScript("joined"), 1);
  EXPECT_EQ(LineTexts(), joined);
  CVarNode* macro = VarListFind(&g_pMacroList, "J");
  ASSERT_NE(macro, nullptr);
  EXPECT_EQ(LineTexts(macro->m_pList), (Lines{Sjis(u8"う\\nえ"), "^endm"}));
  g_nTextMode = 2;
  ExpectBoxes(1);  // J is joined's macro: its body is read as lines here
  ASSERT_EQ(LoadScript("apart"), 1);
  TakeBoxes();
  // Under mode 2 apart's lines stay apart, and the refused body of J remains among them.
  EXPECT_EQ(LineTexts(), (Lines{"::START", Sjis(u8"あ"), Sjis(u8"い"), Sjis(u8"う"), Sjis(u8"え"), "^endm", "x",
                                "::END"}));
  // joined keeps its joined numbering even though mode 2 is now set.
  ASSERT_EQ(LoadScript("JOINED"), 1);
  EXPECT_EQ(LineTexts(), joined);
  // A reading that does not put the file in place does not fix its numbering.
  WriteFile("txt/fresh.TXT", text);
  ScriptImage image;
  // For a file not yet placed, FileJoinsLines takes the joining from the mode passed, so the same
  // file reads joined with 0 and apart with 2; image.Line(2) is the line after ::START.
  ASSERT_TRUE(ReadScriptImage("fresh", FileJoinsLines("fresh", 0), nullptr, &image));
  EXPECT_EQ(VarText(image.Line(2)), Sjis(u8"あ\\nい"));
  ASSERT_TRUE(ReadScriptImage("fresh", FileJoinsLines("fresh", 2), nullptr, &image));
  EXPECT_EQ(VarText(image.Line(2)), Sjis(u8"あ"));
  g_nTextMode = 0;
  ASSERT_EQ(LoadScript("apart"), 1);  // J's refusal was told at its first load
  TakeBoxes();
  EXPECT_EQ(LineTexts(), (Lines{"::START", Sjis(u8"あ"), Sjis(u8"い"), Sjis(u8"う"), Sjis(u8"え"), "^endm", "x",
                                "::END"}));
}

// A file is read again at every return and jump into it: its refused macro
// names are told at the first load of the run only, its numbering is the same
// at every load.
TEST_F(ScriptFileTest, ARefusedMacroNameIsToldOnceARun) {
  WriteFile("txt/twice.TXT", "::START\r\n^macro(\"D\")\r\na\r\n^endm\r\n"
                             "^macro(\"D\")\r\nb\r\n^endm\r\n^macro(\"bg\")\r\n^endm\r\nc\r\n::END\r\n");
  WriteFile("txt/other.TXT", "::START\r\n^macro(\"D\")\r\nd\r\n^endm\r\n::END\r\n");
  // The first D is kept. The second D, refused as in use, and bg, refused as a keyword, leave
  // their bodies as lines, each with its ^endm.
  const Lines lines = {"::START", "b", "^endm", "^endm", "c", "::END"};
  const std::string caption = U8(u8"マクロ名設定エラー");
  const std::string inUse = U8(u8"マクロ名 D は既に使用されています。");
  const Boxes told = {{caption, inUse}, {caption, U8(u8"マクロ名にキーワード bg は使用できません。")}};
  ExpectBoxes(2);
  ASSERT_EQ(LoadScript("twice"), 1);
  EXPECT_EQ(TakeBoxes(), told);
  EXPECT_EQ(LineTexts(), lines);
  // Both spellings reload the same file without boxes.
  for (const char* again : {"twice", "TWICE"}) {
    ASSERT_EQ(LoadScript(again), 1);
    EXPECT_EQ(TakeBoxes(), Boxes{}) << again;
    EXPECT_EQ(LineTexts(), lines) << again;
  }
  // Another file's refusal of the same name is its own, told once too.
  ExpectBoxes(1);
  ASSERT_EQ(LoadScript("other"), 1);
  EXPECT_EQ(TakeBoxes(), (Boxes{{caption, inUse}}));
  ASSERT_EQ(LoadScript("other"), 1);
  EXPECT_EQ(TakeBoxes(), Boxes{});
  EXPECT_EQ(LineTexts(), (Lines{"::START", "d", "^endm", "::END"}));
  // D keeps twice's body, while other's d stayed a line of other.
  CVarNode* macro = VarListFind(&g_pMacroList, "D");
  ASSERT_NE(macro, nullptr);
  EXPECT_EQ(LineTexts(macro->m_pList), (Lines{"a", "^endm"}));
  // A new run tells them again.
  FreeScriptData();
  ExpectBoxes(2);
  ASSERT_EQ(LoadScript("twice"), 1);
  EXPECT_EQ(TakeBoxes(), told);
}

TEST_F(ScriptFileTest, MacroNames) {
  const std::u8string caption = u8"マクロ名設定エラー";
  // A quoted name starting with $ is read through the variable: the string variable nm gives the
  // macro FromVar, while an int variable or an unknown one is refused.
  VarListAppend("nm", &g_ScriptRoot.m_pVars, VT_STRING, "FromVar");
  int32_t number = 3;
  VarListAppend("num", &g_ScriptRoot.m_pVars, VT_INT, &number);
  WriteFile("txt/m.TXT", "::START\r\n"
                         "^macro(\"bg\")\r\nk\r\n^endm\r\n"
                         "^macro(\"$nm\")\r\nv\r\n^endm\r\n"
                         "^macro(\"$num\")\r\nn\r\n^endm\r\n"
                         "^macro(\"$none\")\r\nq\r\n^endm\r\n"
                         "^macro\r\ne\r\n^endm\r\n"
                         "^macro(foo)\r\nf\r\n^endm\r\n"
                         "^macro($nm)\r\ng\r\n^endm\r\n"
                         "^macro('h')\r\nh\r\n^endm\r\n"
                         "::END\r\n");
  ExpectBoxes(7);
  ASSERT_EQ(LoadScript("m"), 1);
  EXPECT_EQ(TakeBoxes(), (Boxes{{U8(caption), U8(u8"マクロ名にキーワード bg は使用できません。")},
                                {U8(caption), U8(u8"マクロ名 $num は使用できません。")},
                                {U8(caption), U8(u8"マクロ名 $none は使用できません。")},
                                // a name that is not quoted is told, and read as if it were
                                {U8(caption), U8(u8"マクロ名  が \" で囲まれていません。")},
                                {U8(caption), U8(u8"マクロ名 foo が \" で囲まれていません。")},
                                {U8(caption), U8(u8"マクロ名 $nm が \" で囲まれていません。")},
                                {U8(caption), U8(u8"マクロ名 'h' が \" で囲まれていません。")}}));
  // Refused definitions leave their bodies as lines of the file.
  EXPECT_EQ(LineTexts(), (Lines{"::START", "k", "^endm", "n", "^endm", "q", "^endm", "::END"}));
  ASSERT_NE(VarListFind(&g_pMacroList, "FromVar"), nullptr);
  const struct {
    const char* name;
    const char* body;
  } unquoted[] = {{"", "e"}, {"oo", "f"}, {"nm", "g"}, {"h'", "h"}};
  // An unquoted name is read with its first character taken as the opening quote. So foo gives oo,
  // $nm gives nm without reading the variable, 'h' gives h', and no name at all gives the empty
  // name.
  for (const auto& m : unquoted) {
    CVarNode* macro = VarListFind(&g_pMacroList, m.name);
    ASSERT_NE(macro, nullptr) << m.name;
    EXPECT_EQ(LineTexts(macro->m_pList), (Lines{m.body, "^endm"})) << m.name;
  }
}

TEST_F(ScriptFileTest, EndOfDataEndsTheScript) {
  const struct {
    const char* name;
    std::string text;
    Lines lines;
  } cases[] = {
      {"no ::END", "::START\r\na\r\n", {"::START", "a", "::END"}},
      {"no line end", "::START\r\na", {"::START", "a", "::END"}},
      {"macro without ^endm", "::START\r\n^macro(\"Q\")\r\nb\r\n", {"::START", "::END"}},
      {"NUL in the data", "::START\r\nb\r\n\0c\r\n::END\r\n"s,
       {"::START", "b", "::END"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case reuses e.TXT, and a file keeps the numbering of its first load in a run, so the
    // data is freed first.
    FreeScriptData();
    EXPECT_EQ(FileLine(1), nullptr);  // nothing left of the last load
    WriteFile("txt/e.TXT", c.text);
    ASSERT_EQ(LoadScript("e"), 1);
    EXPECT_EQ(LineTexts(), c.lines);
    CVarNode* end = VarListFind(&g_pLabelList, "END");
    ASSERT_NE(end, nullptr);
    // A missing ::END is supplied as a last line, and the END label names it. A macro with no
    // ^endm takes the rest of the data, and a NUL ends the data.
    EXPECT_EQ(VarInt(end), int(c.lines.size()));
  }
}

TEST_F(ScriptFileTest, PlainPackedAndArchivedGiveTheSameLines) {
  const std::string text = Sjis(u8"::START\r\n[名]あ\r\nい\r\n/は\r\n/い//\r\n$a = \"b c\"\r\n::END\r\n");
  WriteFile("txt/p.TXT", text);
  WriteFile("SCR/k.scr", Packed(text));
  WriteArchive({{"a.SCR", Packed(text)}});
  ASSERT_EQ(LoadScript("p"), 1);
  const Lines plain = LineTexts();
  // Five lines: the name line and the line after it join, the two choice lines merge, and the
  // statement loses its blanks.
  EXPECT_EQ(plain.size(), 5u);
  ASSERT_EQ(LoadScript("k"), 1);
  EXPECT_EQ(LineTexts(), plain);
  ASSERT_EQ(LoadScript("a"), 1);
  EXPECT_EQ(LineTexts(), plain);
}

TEST_F(ScriptFileTest, LooksInTxtThenScrThenTheArchive) {
  auto script = [](const char* word) { return "::START\r\n" + std::string(word) + "\r\n::END\r\n"; };
  WriteArchive({{"S.SCR", Packed(script("arc"))}});
  WriteFile("Scr/s.SCR", Packed(script("packed")));  // found without regard to case
  std::string plain = WriteFile("TXT/S.txt", script("plain"));
  auto second = [] { return std::string(VarText(g_pLineList->m_pNext)); };
  // Removing the copy just found shows the next place searched: txt, then SCR, then the archive,
  // with folder, name and extension matched without regard to case.
  ASSERT_EQ(LoadScript("s"), 1);
  EXPECT_EQ(second(), "plain");
  std::remove(plain.c_str());
  ASSERT_EQ(LoadScript("s"), 1);
  EXPECT_EQ(second(), "packed");
  std::remove(PathOf("Scr/s.SCR").c_str());
  ASSERT_EQ(LoadScript("s"), 1);
  EXPECT_EQ(second(), "arc");
  // A Shift-JIS name ("表" ends in 0x5C) finds the file stored under its UTF-8 name.
  WriteFile(U8(u8"txt/表示.TXT"), script("japanese"));
  ASSERT_EQ(LoadScript(Sjis(u8"表示").c_str()), 1);
  EXPECT_EQ(second(), "japanese");
}

TEST_F(ScriptFileTest, MissingOrDamagedScriptsAndLabels) {
  const std::string error = U8(u8"エラー");
  // Whenever loading fails, LoadScript installs this three-line script, starts on ::START and
  // returns 0.
  const Lines fallback = {"::START", "^ret", "::END"};
  std::string text = "::START\r\nx\r\n::END\r\n";
  std::vector<uint8_t> cut = Packed(text);
  // Dropping the last two bytes makes the packed file unreadable, which is reported as if the file
  // did not exist.
  cut.resize(cut.size() - 2);
  WriteFile("SCR/cut.scr", cut);
  std::vector<uint8_t> big = Packed(text);
  big[3] = 0x7F;  // states more than the text buffer holds
  WriteFile("SCR/big.scr", big);
  WriteFile("txt/ok.TXT", text);
  // A name reaching outside its folder is reported missing even though txt/ok.TXT exists, and a
  // missing label disables the file it was sought in.
  const struct {
    const char* name;
    const char* label;
    std::u8string message;
  } cases[] = {
      {"nope", nullptr, u8"「 nope 」スクリプトファイルは存在しません。"},
      {"cut", nullptr, u8"「 cut 」スクリプトファイルは存在しません。"},
      {"big", nullptr, u8"「 big 」スクリプトファイルが 4 MiB を超えているため読み込めません。"},
      {"../txt/ok", nullptr, u8"「 ../txt/ok 」スクリプトファイルは存在しません。"},
      {"", nullptr, u8"「  」スクリプトファイルは存在しません。"},
      {"ok", "NOWHERE", u8"「 NOWHERE 」ラベルは存在しません。\n「 ok 」ファイルを無効化します。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectBoxes(1);
    EXPECT_EQ(LoadScript(c.name, c.label), 0);
    EXPECT_EQ(TakeBoxes(), (Boxes{{error, U8(c.message)}}));
    EXPECT_EQ(LineTexts(), fallback);
    EXPECT_EQ(g_ScriptRoot.m_nLine, 1);
    EXPECT_STREQ(VarText(g_ScriptRoot.m_pLineNode), "::START");
  }
}

TEST_F(ScriptFileTest, ScriptsOverFourMiBAreTold) {
  const std::string text = "::START\r\nx\r\n::END\r\n";
  // Plain: its first 4 MiB are read, and the author is told.
  std::string plain = text + std::string(kScriptTextSize, '#');
  WriteFile("txt/plain.TXT", plain);
  ExpectBoxes(1);
  EXPECT_EQ(LoadScript("plain"), 1);
  EXPECT_EQ(TakeBoxes(), (Boxes{{U8(u8"エラー"),
                                 U8(u8"「 plain 」スクリプトファイルが 4 MiB を超えています。先頭の 4 MiB だけを読み込みます。")}}));
  EXPECT_EQ(LineTexts(), (Lines{"::START", "x", "::END"}));
  // Packed, loose or archived: a text that does not fit is refused as too large.
  std::vector<uint8_t> huge(kScriptTextSize + 1, '#');
  WriteFile("SCR/loose.scr", huge);
  WriteArchive({{"member.SCR", huge}, {"states.SCR", Packed(std::string(kScriptTextSize + 1, 'a'))}});
  for (const char* name : {"loose", "member", "states"}) {
    SCOPED_TRACE(name);
    ExpectBoxes(1);
    EXPECT_EQ(LoadScript(name), 0);
    EXPECT_EQ(TakeBoxes(), (Boxes{{U8(u8"エラー"), "「 " + std::string(name) +
                                                      U8(u8" 」スクリプトファイルが 4 MiB を超えているため読み込めません。")}}));
    EXPECT_EQ(LineTexts(), (Lines{"::START", "^ret", "::END"}));
  }
}

TEST_F(ScriptFileTest, NamesAndLabelsAreCutToTheirFields) {
  // 16 double-byte characters: a 31-byte field holds 15 of them.
  const std::string longLabel = Sjis(u8"ああああああああああああああああ");
  // The cut keeps whole pairs, so 30 bytes; the sub label's extra x and its last character are cut
  // away the same way.
  const std::string cutLabel = longLabel.substr(0, 30);
  WriteFile("txt/abcdefghijklmno.TXT",
            "::START\r\n::" + longLabel + "\r\n:" + longLabel + "x\r\n::END\r\n");
  // The 20-character name finds the file named by its first 15, and the full label finds the
  // section stored under its cut form.
  ASSERT_EQ(LoadScript("abcdefghijklmnopqrst", longLabel.c_str()), 1);
  EXPECT_EQ(g_ScriptRoot.m_nLine, 2);
  ASSERT_NE(VarListFind(&g_pLabelList, cutLabel.c_str()), nullptr);
  ASSERT_NE(g_pSubLabelList, nullptr);
  EXPECT_EQ(std::string(g_pSubLabelList->m_szName), cutLabel);
  // The cut label finds the same section, as a saved game that kept it would.
  ASSERT_EQ(LoadScript("abcdefghijklmno", cutLabel.c_str()), 1);
  EXPECT_EQ(g_ScriptRoot.m_nLine, 2);
}

}  // namespace
