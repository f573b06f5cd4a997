#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/file.h"
#include "scenario/saved/read_marks.h"
#include "scenario/script/script_position.h"
#include "tests/scenario/saved_words.h"
#include "tests/scenario/script_test_fixture.h"

namespace {

class ReadMarksTest : public ScriptTest {
 protected:
  void TearDown() override {
    VarListFree(&g_pReadList);
    g_ScriptRoot = CScriptContext{};
    g_szSection[0] = g_szSubLabel[0] = '\0';
    ScriptTest::TearDown();
  }
  std::vector<uint8_t> SavedFile() { return ReadFile("save/readal.dat"); }

  static void At(const char* file, const char* section, const char* sub, int line) {
    std::snprintf(g_ScriptRoot.m_szFile, sizeof g_ScriptRoot.m_szFile, "%s", file);
    std::snprintf(g_szSection, sizeof g_szSection, "%s", section);
    std::snprintf(g_szSubLabel, sizeof g_szSubLabel, "%s", sub);
    g_ScriptRoot.m_nLine = line;
  }
  static void RunLines(int from, int to) {
    for (int line = from; line <= to; ++line) {
      g_ScriptRoot.m_nLine = line;
      MarkRead();
    }
  }
  static std::vector<std::string> Dump() {
    std::vector<std::string> out;
    for (CVarNode* n = g_pReadList; n; n = n->m_pNext)
      out.push_back(std::string(n->m_szName) + "=" + std::to_string(VarInt(n)));
    return out;
  }
  static SavedWords& Entry(SavedWords& w, const std::string& key, uint32_t line) {
    return w.Bytes(key, (key.size() + 4) / 4).Word('%').Word(line);
  }
};

TEST_F(ReadMarksTest, MarksOnlyGrowAndKeepTheirBlock) {
  At("START", "START", "", 1);
  RunLines(1, 40);
  RunLines(10, 20);
  At("START", "START", "^if12", 12);
  RunLines(12, 15);
  At("START", "START", "", 5);
  MarkRead();
  EXPECT_EQ(Dump(), (std::vector<std::string>{"START,START,=40", "START,START,^if12=15"}));
  EXPECT_TRUE(IsLineRead(39));
  EXPECT_FALSE(IsLineRead(40));
}

TEST_F(ReadMarksTest, SavedFileIsByteExactAndReadsBack) {
  At("TITLE", "START", "", 7);
  MarkRead();
  At("A01", "SCENE1", "sub", 3);  // SaveReadFlags marks the current line first
  SaveReadFlags();
  SavedWords w;
  Entry(w, "TITLE,START,", 7);   // 12 bytes: 4 words
  Entry(w, "A01,SCENE1,sub", 3);  // 14 bytes: 4 words
  w.Word(0);
  ASSERT_EQ(SavedFile(), w.Get());

  const std::vector<std::string> before = Dump();
  LoadReadFlags();
  EXPECT_EQ(Dump(), before);
  MarkRead();  // the cache was let go with the old list
  EXPECT_EQ(Dump(), before);
}

// Keys are kept as the file holds them, a lone lead byte at the end too: a
// key written back cut would be empty, which reads as the end of the list.
TEST_F(ReadMarksTest, KeysEndingInALoneLeadByteAreKeptAsRead) {
  SavedWords w;
  Entry(w, "\x81", 4);
  Entry(w, "A,B,\x82", 5);
  Entry(w, "C,D,", 6);
  Entry(w, "E,F,G", 7);
  w.Word(0);
  WriteFile("save/readal.dat", w.Get());
  At("E", "F", "G", 1);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    LoadReadFlags();
    EXPECT_EQ(Dump(), (std::vector<std::string>{"\x81=4", "A,B,\x82=5", "C,D,=6", "E,F,G=7"}));
    SaveReadFlags();
    EXPECT_EQ(SavedFile(), w.Get());
  }
}

TEST_F(ReadMarksTest, EmptyAndMissingFiles) {
  At("S", "START", "", 1);
  MarkRead();
  LoadReadFlags();  // missing: an empty file is made, the list stays
  EXPECT_TRUE(plat::FileExists(PathOf("save/readal.dat")));
  EXPECT_TRUE(SavedFile().empty());
  EXPECT_EQ(Dump().size(), 1u);
  LoadReadFlags();  // zero bytes: an empty list
  EXPECT_TRUE(Dump().empty());
  WriteFile("save/readal.dat", SavedWords().Word(0).Word(123).Get());  // a zero first word
  LoadReadFlags();
  EXPECT_TRUE(Dump().empty());
  SavedWords unended;
  Entry(unended, "F,S,", 9);
  WriteFile("save/readal.dat", unended.Get());  // the end of the file ends the list
  LoadReadFlags();
  EXPECT_EQ(Dump(), std::vector<std::string>{"F,S,=9"});
  SaveReadFlags();
  EXPECT_FALSE(plat::FileExists(PathOf("save/readal.dat.bad")));
}

// A damaged file shows the load message and changes nothing; the next write
// keeps it as readal.dat.bad.
TEST_F(ReadMarksTest, DamagedFilesChangeNothingAndAreKept) {
  SavedWords valid;
  Entry(valid, "F,S,", 9).Word(0);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"key without terminator", std::vector<uint8_t>(400, 'k')},
      {"empty key after an entry", SavedWords(valid).ZeroTo(16).Word(0x100).Word('%').Word(1).Word(0)},
      {"garbage", std::vector<uint8_t>(77, 0x93)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VarListFree(&g_pReadList);
    g_ScriptRoot.m_pReadMark = nullptr;
    At("KEEP", "START", "", 4);
    MarkRead();
    std::remove(PathOf("save/readal.dat.bad").c_str());
    WriteFile("save/readal.dat", c.bytes);
    Platform().ExpectBox(IDOK);
    LoadReadFlags();
    EXPECT_EQ(Texts().back(), U8(u8"既読情報のロードに失敗しました。"));
    EXPECT_EQ(Captions().back(), U8(u8"エラー"));
    EXPECT_EQ(Dump(), std::vector<std::string>{"KEEP,START,=4"});

    SaveReadFlags();
    EXPECT_EQ(ReadFile("save/readal.dat.bad"), c.bytes);
    SavedWords expected;
    Entry(expected, "KEEP,START,", 4).Word(0);
    EXPECT_EQ(SavedFile(), expected.Get());
  }
}

// A file that ends inside an entry gives the whole entries before it; it
// shows the load message and is kept as readal.dat.bad at the next write.
TEST_F(ReadMarksTest, ACutFileKeepsTheWholeEntriesBeforeTheCut) {
  SavedWords valid;
  Entry(valid, "A,S,", 7);  // 16 bytes
  Entry(valid, "F,S,", 9).Word(0);
  // In the key, before the type, before the value, in the value's word.
  for (size_t cut : {16 + 3, 16 + 8, 16 + 12, 16 + 13, 16 + 15}) {
    SCOPED_TRACE(cut);
    VarListFree(&g_pReadList);
    g_ScriptRoot.m_pReadMark = nullptr;
    std::remove(PathOf("save/readal.dat.bad").c_str());
    const std::vector<uint8_t> bytes(valid.Get().begin(), valid.Get().begin() + cut);
    WriteFile("save/readal.dat", bytes);
    Platform().ExpectBox(IDOK);
    LoadReadFlags();
    EXPECT_EQ(Texts().back(), U8(u8"既読情報のロードに失敗しました。"));
    EXPECT_EQ(Dump(), std::vector<std::string>{"A,S,=7"});

    At("KEEP", "START", "", 4);
    SaveReadFlags();
    EXPECT_EQ(ReadFile("save/readal.dat.bad"), bytes);
    SavedWords expected;
    Entry(expected, "A,S,", 7);
    Entry(expected, "KEEP,START,", 4).Word(0);
    EXPECT_EQ(SavedFile(), expected.Get());
  }
}

TEST_F(ReadMarksTest, LockedFileShowsTheMessage) {
  WriteFile("save/readal.dat", SavedWords().Word(0).Get());
  plat::File holder;
  ASSERT_TRUE(holder.Open(PathOf("save/readal.dat"), plat::File::Mode::ReadWrite));
  ASSERT_TRUE(holder.LockRegion(0, 4));
  Platform().ExpectBox(IDOK);
  LoadReadFlags();
  EXPECT_EQ(Texts(), std::vector<std::string>{U8(u8"既読情報のロードに失敗しました。")});
}

}  // namespace
