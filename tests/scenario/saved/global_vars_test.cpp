#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files/file.h"
#include "scenario/saved/global_vars.h"
#include "tests/scenario/saved_words.h"
#include "tests/scenario/script_test_fixture.h"

namespace {

class GlobalVarsTest : public ScriptTest {
 protected:
  void TearDown() override {
    VarListFree(&g_pGlobalVarList);
    ScriptTest::TearDown();
  }
  std::vector<uint8_t> SavedFile() { return ReadFile("save/global.dat"); }

  // A stored name: each byte and the terminator lowered, in (length + 5) / 4 words.
  static std::string StoredName(const std::string& name) {
    std::string stored;
    for (char c : name + '\0') stored.push_back(static_cast<char>(static_cast<uint8_t>(c) - kGlobalNameShift));
    return stored;
  }
  static SavedWords& Name(SavedWords& w, const std::string& name) {
    return w.Bytes(StoredName(name), (name.size() + 5) / 4);
  }
  // The names and values of the list, in order, as text.
  static std::vector<std::string> Dump() {
    std::vector<std::string> out;
    for (CVarNode* n = g_pGlobalVarList; n; n = n->m_pNext) {
      std::string v = n->m_nType == VT_INT     ? std::to_string(VarInt(n))
                      : n->m_nType == VT_FLOAT ? std::to_string(VarFloat(n))
                                               : std::string(VarText(n));
      out.push_back(std::string(n->m_szName) + char(n->m_nType) + v);
    }
    return out;
  }
};

constexpr uint32_t kEnd = 'R' | 'F' << 8;

TEST_F(GlobalVarsTest, EndingMarkTakesFiveWords) {
  DefInt("end01", 1, &g_pGlobalVarList);
  SaveGlobalVars();
  SavedWords w;
  Name(w, "end01").Word('%').Word(1).Word(kEnd);
  EXPECT_EQ(w.Get().size(), 20u);
  EXPECT_EQ(SavedFile(), w.Get());
}

// Names of 3 and 4 bytes take 2 words; texts of 3 and 4 bytes take 1 and 2.
TEST_F(GlobalVarsTest, SavedFileIsByteExactAndReadsBack) {
  DefInt("abc", -5, &g_pGlobalVarList);
  DefText("abcd", "xyz", &g_pGlobalVarList);
  DefText("Abcd", "wxyz", &g_pGlobalVarList);  // differs only in case: another variable
  DefFloat("f", 2.5f, &g_pGlobalVarList);
  DefText(U8(u8"名前").c_str(), Sjis(u8"値"), &g_pGlobalVarList);
  SaveGlobalVars();
  SavedWords w;
  Name(w, "abc").Word('%').Word(static_cast<uint32_t>(-5));
  Name(w, "abcd").Word('$').Bytes("xyz", 1);
  Name(w, "Abcd").Word('$').Bytes("wxyz", 2);
  Name(w, "f").Word('!').Float(2.5f);
  Name(w, U8(u8"名前")).Word('$').Bytes(Sjis(u8"値"), 1);
  w.Word(kEnd);
  ASSERT_EQ(SavedFile(), w.Get());

  const std::vector<std::string> before = Dump();
  VarListFree(&g_pGlobalVarList);
  LoadGlobalVars();
  EXPECT_EQ(Dump(), before);
}

TEST_F(GlobalVarsTest, MissingFileIsCreatedWithTheEndWordOnly) {
  DefInt("kept", 3, &g_pGlobalVarList);
  LoadGlobalVars();
  EXPECT_EQ(SavedFile(), SavedWords().Word(kEnd).Get());
  EXPECT_EQ(Dump(), std::vector<std::string>{"kept%3"});
  LoadGlobalVars();  // the empty file reads as an empty list
  EXPECT_TRUE(Dump().empty());
}

// Trailing bytes after the end word and entries of unknown type are passed over.
TEST_F(GlobalVarsTest, ToleratedOddities) {
  SavedWords w;
  Name(w, "a").Word('%').Word(7);
  Name(w, "odd").Word('*');
  Name(w, "b").Word('%').Word(8).Word(kEnd).Word(0xDEADBEEF);
  WriteFile("save/global.dat", w.Get());
  LoadGlobalVars();
  EXPECT_EQ(Dump(), (std::vector<std::string>{"a%7", "b%8"}));
}

// A file that ends before its end word lost what came after: the entries
// it holds replace the list, the load message is shown, and the next write
// keeps the file as global.dat.bad. An empty file holds nothing to take.
TEST_F(GlobalVarsTest, AFileWithoutItsEndWordIsKeptAside) {
  SavedWords two;
  Name(two, "a").Word('%').Word(7);
  Name(two, "name").Word('$').Bytes("text", 2);
  SavedWords old;
  Name(old, "old").Word('%').Word(1);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> list;
    std::vector<uint8_t> written;
  } cases[] = {
      {"empty", {}, {"old%1"}, old.Get()},
      {"no end word", two.Get(), {"a%7", "name$text"}, two.Get()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VarListFree(&g_pGlobalVarList);
    DefInt("old", 1, &g_pGlobalVarList);
    std::remove(PathOf("save/global.dat.bad").c_str());
    WriteFile("save/global.dat", c.bytes);
    const size_t shown = Platform().Boxes().size();
    Platform().ExpectBox(IDOK);
    LoadGlobalVars();
    ASSERT_EQ(Platform().Boxes().size(), shown + 1);
    EXPECT_EQ(Texts().back(), U8(u8"グローバル変数のロードに失敗しました。"));
    EXPECT_EQ(Dump(), c.list);
    SaveGlobalVars();
    EXPECT_TRUE(plat::FileExists(PathOf("save/global.dat.bad")));
    EXPECT_EQ(ReadFile("save/global.dat.bad"), c.bytes);
    std::vector<uint8_t> expected = c.written;
    const std::vector<uint8_t> end = SavedWords().Word(kEnd).Get();
    expected.insert(expected.end(), end.begin(), end.end());
    EXPECT_EQ(SavedFile(), expected);
  }
}

// Each damaged file goes to a name of its own: NAME.bad, then NAME.bad1, ...
// whatever the spelling of a name already taken.
TEST_F(GlobalVarsTest, EveryDamagedFileIsKeptUnderAFreshName) {
  WriteFile("save/Global.dat.BAD", "older");
  const std::vector<uint8_t> damaged[] = {std::vector<uint8_t>(8, 0xA0), std::vector<uint8_t>(8, 0xA1)};
  for (const std::vector<uint8_t>& bytes : damaged) {
    WriteFile("save/global.dat", bytes);
    Platform().ExpectBox(IDOK);
    LoadGlobalVars();
    SaveGlobalVars();
  }
  EXPECT_EQ(ReadFile("save/Global.dat.BAD"), std::vector<uint8_t>({'o', 'l', 'd', 'e', 'r'}));
  EXPECT_EQ(ReadFile("save/global.dat.bad1"), damaged[0]);
  EXPECT_EQ(ReadFile("save/global.dat.bad2"), damaged[1]);
  EXPECT_EQ(SavedFile(), SavedWords().Word(kEnd).Get());
}

// With no free name left the damaged file is not written over.
TEST_F(GlobalVarsTest, DamagedFileThatCannotBeKeptIsNotWrittenOver) {
  WriteFile("save/global.dat.bad", "x");
  for (int n = 1; n < 1000; ++n) WriteFile("save/global.dat.bad" + std::to_string(n), "x");
  const std::vector<uint8_t> bytes(8, 0xA0);
  WriteFile("save/global.dat", bytes);
  Platform().ExpectBox(IDOK);
  LoadGlobalVars();
  Platform().ExpectBox(IDOK);
  SaveGlobalVars();
  EXPECT_EQ(Texts().back(), U8(u8"グローバル変数のセーブに失敗しました。"));
  EXPECT_EQ(Captions().back(), U8(u8"確認"));
  EXPECT_EQ(SavedFile(), bytes);
}

struct DamagedGlobal {
  const char* what;
  std::vector<uint8_t> bytes;
};

// A damaged file shows the load message and changes nothing; the next write
// keeps it as global.dat.bad.
TEST_F(GlobalVarsTest, DamagedFilesChangeNothingAndAreKept) {
  std::vector<uint8_t> unterminated(300, 'x');
  SavedWords longText;
  Name(longText, "t").Word('$').Bytes(std::string(65540, 'y'), 16386).Word(kEnd);
  const DamagedGlobal cases[] = {
      {"name without terminator", unterminated},
      {"text longer than a value", longText.Get()},
      {"garbage", std::vector<uint8_t>(64, 0xA7)},
  };
  for (const DamagedGlobal& c : cases) {
    SCOPED_TRACE(c.what);
    VarListFree(&g_pGlobalVarList);
    DefInt("kept", 1, &g_pGlobalVarList);
    std::remove(PathOf("save/global.dat.bad").c_str());
    WriteFile("save/global.dat", c.bytes);
    const size_t shown = Platform().Boxes().size();
    Platform().ExpectBox(IDOK);
    LoadGlobalVars();
    ASSERT_EQ(Platform().Boxes().size(), shown + 1);
    EXPECT_EQ(Texts().back(), U8(u8"グローバル変数のロードに失敗しました。"));
    EXPECT_EQ(Captions().back(), U8(u8"エラー"));
    EXPECT_EQ(Dump(), std::vector<std::string>{"kept%1"});
    EXPECT_EQ(SavedFile(), c.bytes);

    SaveGlobalVars();
    EXPECT_EQ(ReadFile("save/global.dat.bad"), c.bytes);
    SavedWords expected;
    Name(expected, "kept").Word('%').Word(1).Word(kEnd);
    EXPECT_EQ(SavedFile(), expected.Get());
  }
}

// A file that ends inside an entry gives the whole entries before it; it
// shows the load message and is kept as global.dat.bad at the next write.
TEST_F(GlobalVarsTest, ACutFileKeepsTheWholeEntriesBeforeTheCut) {
  SavedWords valid;
  Name(valid, "end01").Word('%').Word(1);  // 16 bytes
  Name(valid, "name").Word('$').Bytes("text", 2).Word(kEnd);
  SavedWords number;
  Name(number, "end01").Word('%').Word(1);
  Name(number, "more").Word('%').Word(0x01020304).Word(kEnd);
  auto cut = [](const SavedWords& w, size_t n) { return std::vector<uint8_t>(w.Get().begin(), w.Get().begin() + n); };
  const DamagedGlobal cases[] = {
      {"cut in the name", cut(valid, 16 + 3)},
      {"cut before the type", cut(valid, 16 + 8)},
      {"cut after the type", cut(valid, 16 + 12)},
      {"cut in the text", cut(valid, 16 + 14)},
      {"cut in the type word", cut(number, 16 + 9)},
      {"cut in the value word", cut(number, 16 + 13)},
      {"cut one byte short", cut(number, 16 + 15)},
  };
  for (const DamagedGlobal& c : cases) {
    SCOPED_TRACE(c.what);
    VarListFree(&g_pGlobalVarList);
    std::remove(PathOf("save/global.dat.bad").c_str());
    WriteFile("save/global.dat", c.bytes);
    Platform().ExpectBox(IDOK);
    LoadGlobalVars();
    EXPECT_EQ(Texts().back(), U8(u8"グローバル変数のロードに失敗しました。"));
    EXPECT_EQ(Dump(), std::vector<std::string>{"end01%1"});
    SaveGlobalVars();
    EXPECT_EQ(ReadFile("save/global.dat.bad"), c.bytes);
    SavedWords expected;
    Name(expected, "end01").Word('%').Word(1).Word(kEnd);
    EXPECT_EQ(SavedFile(), expected.Get());
  }
}

TEST_F(GlobalVarsTest, LockedFileShowsTheMessage) {
  SavedWords w;
  Name(w, "a").Word('%').Word(7).Word(kEnd);
  WriteFile("save/global.dat", w.Get());
  plat::File holder;
  ASSERT_TRUE(holder.Open(PathOf("save/global.dat"), plat::File::Mode::ReadWrite));
  ASSERT_TRUE(holder.LockRegion(0, 4));
  Platform().ExpectBox(IDOK);
  LoadGlobalVars();
  EXPECT_EQ(Texts(), std::vector<std::string>{U8(u8"グローバル変数のロードに失敗しました。")});
  EXPECT_TRUE(Dump().empty());
  holder.Close();
  LoadGlobalVars();  // readable again: nothing is left to keep aside
  EXPECT_EQ(Dump(), std::vector<std::string>{"a%7"});
  SaveGlobalVars();
  EXPECT_FALSE(plat::FileExists(PathOf("save/global.dat.bad")));
}

}  // namespace
