// The core's writer of exported pictures: save/bmp beside the game, never
// over an existing file, whole or not at all.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/qel_base.h"
#include "platform/files/file.h"
#include "platform/text/sjis.h"
#include "scenario/core_calls.h"
#include "tests/app/app_test_fixture.h"

namespace {

class PictureExportTest : public AppTest {
 protected:
  // The save folder is there from start-up on.
  void SetUp() override {
    AppTest::SetUp();
    plat::MakeDir(PathOf("save"));
  }
  int Write(const char* name, const std::string& bytes) {
    return m_Core.WriteExportFile(name, bytes.data(), bytes.size());
  }
  std::string Saved(const std::string& name) {
    const std::vector<uint8_t> b = ReadFile("save/bmp/" + name);
    return std::string(b.begin(), b.end());
  }
  CQelBase m_Core;
};

TEST_F(PictureExportTest, WritesTheBytesUnchangedAndNeverOverwrites) {
  EXPECT_EQ(Write("shot.bmp", "BM first"), 1);
  EXPECT_EQ(Saved("shot.bmp"), "BM first");
  EXPECT_EQ(Write("shot.bmp", "BM second"), 1);  // already exported: kept as it is
  EXPECT_EQ(Saved("shot.bmp"), "BM first");
  EXPECT_TRUE(Platform().Boxes().empty());
}

TEST_F(PictureExportTest, FailuresLeaveNoFileAndSaySo) {
  struct Case {
    const char* name;
    std::string bytes;
    const char8_t* text;
    const char* left;  // what must not exist afterwards
  };
  const Case cases[] = {
      {"../out.bmp", "BM", u8"出力ＢＭＰファイルの生成に失敗しました。", "save/out.bmp"},
      {"/tmp/qel-export-escape.bmp", "BM", u8"出力ＢＭＰファイルの生成に失敗しました。",
       "save/bmp/tmp/qel-export-escape.bmp"},
      {"empty.bmp", "", u8"出力ＢＭＰファイルの書き込みに失敗しました。", "save/bmp/empty.bmp"},
      {"no/such.bmp", "BM", u8"出力ＢＭＰファイルの生成に失敗しました。", "save/bmp/no/such.bmp"},
  };
  for (const Case& c : cases) {
    Platform().ExpectBox(IDOK);
    EXPECT_EQ(Write(c.name, c.bytes), 0) << c.name;
    const auto boxes = Platform().Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(plat::SjisToUtf8(boxes.back().caption), "QEL");
    EXPECT_EQ(plat::SjisToUtf8(boxes.back().text), reinterpret_cast<const char*>(c.text)) << c.name;
    EXPECT_FALSE(plat::FileExists(PathOf(c.left))) << c.name;
  }
  EXPECT_FALSE(plat::FileExists("/tmp/qel-export-escape.bmp"));
  EXPECT_TRUE(plat::FindFiles(PathOf("save/bmp"), "*").empty());  // no temporaries either
}

// A save/bmp that links out of the game folder is not written through, and
// what an export cut short by a kill left there goes at the next export.
TEST_F(PictureExportTest, NeverWritesThroughALinkAndClearsWhatAKillLeft) {
  namespace fs = std::filesystem;
  char outside[] = "/tmp/qel-export-outside-XXXXXX";
  ASSERT_NE(mkdtemp(outside), nullptr);
  fs::create_directory_symlink(outside, PathOf("save/bmp"));
  Platform().ExpectBox(IDOK);
  EXPECT_EQ(Write("shot.bmp", "BM"), 0);
  ASSERT_FALSE(Platform().Boxes().empty());
  EXPECT_EQ(plat::SjisToUtf8(Platform().Boxes().back().text), "出力ＢＭＰファイルの生成に失敗しました。");
  EXPECT_TRUE(fs::is_empty(outside));
  fs::remove_all(outside);
  fs::remove(PathOf("save/bmp"));

  WriteFile("save/bmp/old.bmp.tmp-Ab12Cd", "BM cut short");
  EXPECT_EQ(Write("shot.bmp", "BM"), 1);
  EXPECT_EQ(plat::FindFiles(PathOf("save/bmp"), "*"), std::vector<std::string>{"shot.bmp"});
}

TEST_F(PictureExportTest, TheStartedCoreIsTheExportWriter) {
  ASSERT_EQ(g_App.Init(), 1);
  const std::string bytes = "BM started";
  EXPECT_EQ(CoreWriteExportFile("ev.bmp", bytes.data(), bytes.size()), 1);
  EXPECT_EQ(Saved("ev.bmp"), bytes);
}

}  // namespace
