// The installed-font list of the settings screen and the face-name rules
// the fonts are asked for by.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/text/face_name.h"
#include "graphics/text/font_list.h"
#include "graphics/gdi_types.h"
#include "tests/support/headless_fixture.h"

namespace {

class FontListTest : public HeadlessTest {
 protected:
  void TearDown() override {
    FreeFontList();
    HeadlessTest::TearDown();
  }
};

TEST_F(FontListTest, ListsTheInstalledFixedPitchJapaneseFaces) {
  BuildFontList();
  const int ipa = FindFontIndex(Sjis(u8"IPAゴシック").c_str());
  if (ipa < 0) GTEST_SKIP() << "fonts-ipafont-gothic is not installed";
  ASSERT_GT(g_nFontCount, 0);
  ASSERT_LT(g_nFontCount, kFontListSize);
  // The proportional face of the same package is not fixed-pitch.
  EXPECT_EQ(FindFontIndex(Sjis(u8"IPA Pゴシック").c_str()), -1);
  for (int i = 0; i < g_nFontCount; ++i) {
    SCOPED_TRACE(i);
    const char* name = g_apszFontName[i];
    EXPECT_LT(std::strlen(name), size_t{LF_FACESIZE});
    EXPECT_NE(name[0], '@');
    EXPECT_EQ(FindFontIndex(name), i) << "names are listed once";
    char out[LF_FACESIZE];
    EXPECT_EQ(GetFontName(i, out), 1);
    EXPECT_STREQ(out, name);
  }
  // The buffers past the count are empty, and built once more the list is the same.
  EXPECT_EQ(g_apszFontName[g_nFontCount][0], '\0');
  const std::string first = g_apszFontName[0];
  const int count = g_nFontCount;
  BuildFontList();
  EXPECT_EQ(g_nFontCount, count);
  EXPECT_EQ(first, g_apszFontName[0]);
}

TEST_F(FontListTest, LookupsAreExactAndBounded) {
  BuildFontList();
  if (FindFontIndex(Sjis(u8"IPAゴシック").c_str()) < 0) GTEST_SKIP() << "fonts-ipafont-gothic is not installed";
  // Byte for byte: another case is another name.
  EXPECT_EQ(FindFontIndex(Sjis(u8"ipaゴシック").c_str()), -1);
  EXPECT_EQ(FindFontIndex(Sjis(u8"IPAゴシ").c_str()), -1);
  EXPECT_EQ(FindFontIndex(""), -1);
  EXPECT_EQ(FindFontIndex(nullptr), -1);
  char out[LF_FACESIZE] = "kept";
  for (int index : {-1, g_nFontCount, kFontListSize, 1 << 30}) {
    EXPECT_EQ(GetFontName(index, out), 0) << index;
    EXPECT_STREQ(out, "kept");
  }
  FreeFontList();
  EXPECT_EQ(g_nFontCount, 0);
  EXPECT_EQ(g_apszFontName[0], nullptr);
  EXPECT_EQ(FindFontIndex(Sjis(u8"IPAゴシック").c_str()), -1);
  EXPECT_EQ(GetFontName(0, out), 0);
}

TEST(FaceNameTest, CopiesAreCutOnACharacterBoundary) {
  std::string pairs;
  for (int i = 0; i < 20; ++i) pairs += Sjis(u8"ア");  // 40 bytes
  // The pair that would straddle byte 31 is left out whole.
  struct Case {
    std::string name;
    size_t kept;
  } cases[] = {{"IPAGothic", 9}, {std::string(40, 'x'), 31}, {pairs, 30}, {"x" + pairs, 31}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char out[LF_FACESIZE + 4];
    std::memset(out, 0x55, sizeof out);
    CopyFaceName(out, LF_FACESIZE, c.name.c_str());
    EXPECT_EQ(std::string(out), c.name.substr(0, c.kept));
    for (size_t i = c.kept; i < LF_FACESIZE; ++i) EXPECT_EQ(out[i], '\0') << i;
    EXPECT_EQ(out[LF_FACESIZE], 0x55) << "nothing past the size";
  }
  char out[4] = "abc";
  CopyFaceName(out, sizeof out, nullptr);
  EXPECT_STREQ(out, "");
}

TEST(FaceNameTest, ComparedWithoutAsciiCaseOnly) {
  // ア is 0x83 0x41 and ヂ is 0x83 0x61: 'A' and 'a' as second bytes.
  const std::string a = Sjis(u8"ア"), small = Sjis(u8"ヂ");
  ASSERT_EQ(a[1], 'A');
  ASSERT_EQ(small[1], 'a');
  struct Case {
    std::string x, y;
    bool same;
  } cases[] = {
      {"IPAGothic", "ipagothic", true}, {"IPAGothic", "IPAGothic ", false}, {"", "", true},
      {a, small, false},                {"X" + a, "x" + a, true},           {"IPA", "IPB", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x + " / " + c.y);
    EXPECT_EQ(SameFaceName(c.x.c_str(), c.y.c_str(), LF_FACESIZE), c.same);
  }
  // Only the first `limit` bytes count.
  EXPECT_TRUE(SameFaceName("abcdef", "ABCxyz", 3));
}

}  // namespace
