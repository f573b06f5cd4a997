// The sprite and layer commands run from scripts: the table, the record
// fields, showing and hiding, the background and fill colour, the seen
// pictures, the filter, the animation sequence and the export.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/app_frame.h"
#include "scenario/message/pending.h"
#include "scenario/scene/sprite_show.h"
#include "tests/scenario/picture_test_fixture.h"

namespace {

// The helpers read records through g_ppSprite. Fields packs x, y, class, blend and anchor into one
// string, such as "10,-20 c0 b0 a0", so a whole record is checked in one comparison.
class SpriteCommandsTest : public PictureTest {
 protected:
  static CSprite& Sprite(int i) { return *g_ppSprite[i]; }
  static std::string Name(int i) { return Sprite(i).m_szName; }
  // x, y, class, blend, anchor of a sprite.
  static std::string Fields(int i) {
    const CSprite& s = Sprite(i);
    return std::to_string(s.m_nX) + "," + std::to_string(s.m_nY) + " c" + std::to_string(s.m_nClass) + " b" +
           std::to_string(s.m_nBlend) + " a" + std::to_string(s.m_nAnchor);
  }
  // Looks a name up in the global variable list, which is where cgon records seen pictures.
  static CVarNode* Global(const char* name) { return VarListFind(&g_pGlobalVarList, name); }
};

TEST_F(SpriteCommandsTest, SprMakesFreshRecordsAndReplacesTheTable) {
  RunLines("spr(3)");
  ASSERT_EQ(g_nSpriteCount, 3);
  for (int i = 0; i < 3; ++i) {
    // Every fresh record gets palette, pixel and alpha planes, one pixel byte, and an empty name.
    EXPECT_NE(Sprite(i).m_pPalette, nullptr);
    EXPECT_NE(Sprite(i).m_pPixels, nullptr);
    EXPECT_NE(Sprite(i).m_pAlpha, nullptr);
    EXPECT_EQ(Sprite(i).m_nPixelBytes, 1u);
    EXPECT_EQ(Name(i), "");
  }
  RunLines("ch(1,2,5,5)\nspr(5)");  // the old table is freed (the leak check sees it)
  ASSERT_EQ(g_nSpriteCount, 5);
  EXPECT_EQ(Fields(1), "0,0 c0 b0 a0");
  // Counts of 0 or below are ignored, and the five-sprite table stays.
  RunLines("spr(0)\nspr(-4)");
  EXPECT_EQ(g_nSpriteCount, 5);
  // 4096 is accepted; the bad-argument test shows that 4097 is refused.
  RunLines("spr(4096)");  // the most a saved game brings back
  EXPECT_EQ(g_nSpriteCount, 4096);
}

TEST_F(SpriteCommandsTest, ChSetsOneFieldOfASprite) {
  struct Case {
    const char* line;
    const char* fields;
  };
  // Function 2 sets x and y, 4 sets the class, 5 the blend and 6 the anchor. Values outside what
  // each takes leave the field as it was: class 4, blend -1 and anchor 3 change nothing.
  const Case cases[] = {
      {"ch(1,2,10,-20)", "10,-20 c0 b0 a0"},
      {"ch(1,4,1)", "0,0 c1 b0 a0"},
      {"ch(1,4,3)", "0,0 c3 b0 a0"},
      {"ch(1,4,4)", "0,0 c0 b0 a0"},
      {"ch(1,5,3)", "0,0 c0 b3 a0"},
      {"ch(1,5,-1)", "0,0 c0 b0 a0"},
      {"ch(1,6,1)", "0,0 c0 b0 a1"},
      {"ch(1,6,2)", "0,0 c0 b0 a2"},
      {"ch(1,6,3)", "0,0 c0 b0 a0"},
      {"ch(1,3,7,7)", "0,0 c0 b0 a0"},  // no such function
      {"ch(1,7,7,7)", "0,0 c0 b0 a0"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh two-sprite table, so no field carries over from the case
    // before.
    RunLines("spr(2)\n" + std::string(c.line));
    EXPECT_EQ(Fields(1), c.fields) << c.line;
  }
}

TEST_F(SpriteCommandsTest, ChOfAllSpritesLeavesTheBackground) {
  // ALL and -1 both reach every sprite from 1 up, while sprite 0, the background, keeps its
  // fields.
  RunLines("spr(3)\nch(ALL,2,5,6)\nch(-1,6,1)");
  EXPECT_EQ(Fields(0), "0,0 c0 b0 a0");
  EXPECT_EQ(Fields(1), "5,6 c0 b0 a1");
  EXPECT_EQ(Fields(2), "5,6 c0 b0 a1");
}

TEST_F(SpriteCommandsTest, PlanesArePreallocatedWithinWhatAPictureCanHold) {
  RunLines("spr(2)\nch(1,1,4,3)\nbg(9,1,2,2)\nbg(9,2,7,8)");
  // A 4 by 3 plane at four bytes a pixel gives 48 bytes, and the 2 by 2 background gives 16.
  EXPECT_EQ(Sprite(1).m_nPixelBytes, 48u);
  EXPECT_NE(Sprite(1).m_pAlpha, nullptr);
  EXPECT_NE(Sprite(1).m_pPalette, nullptr);
  EXPECT_EQ(Sprite(0).m_nPixelBytes, 16u);
  // bg with function 2 moves the background to 7,8.
  EXPECT_EQ(Sprite(0).m_nX, 7);
  EXPECT_EQ(Sprite(0).m_nY, 8);
  // Sizes no picture has leave the planes as they were.
  RunLines("ch(1,1,0,5)\nch(1,1,-4,-3)\nch(1,1,100000,100000)\nbg(0,1,65536,65536)");
  EXPECT_EQ(Sprite(1).m_nPixelBytes, 48u);
  EXPECT_EQ(Sprite(0).m_nPixelBytes, 16u);
}

// Fresh planes take the place of the picture's blocks under its description:
// the scene shows them black, not the old picture.
TEST_F(SpriteCommandsTest, PreallocatedPlanesDrawBlack) {
  MakeScreens();
  WritePicture("wall", 1024, 600, 0x10, 0x20, 0x30);
  WritePicture("w8", 8, 8);
  RunLines("spr(2)\nbgon(\"wall\",0,0)\nchon(1,\"w8\",100,50,0,0)");
  ComposeScene(1);
  // Before the planes are replaced, the sprite's own pixels show at its spot and the wall's colour
  // elsewhere.
  ASSERT_EQ(PixelAt(g_pVsScene, 100, 50), 0xC08040u);
  ASSERT_EQ(PixelAt(g_pVsScene, 500, 300), 0x302010u);
  // An 8 by 8 plane is 256 bytes (8 times 8 times 4), recorded as format 24. The name stays "w8"
  // even though the picture is gone.
  RunLines("ch(1,1,8,8)\nbg(0,1,1024,600)");
  EXPECT_EQ(Name(1), "w8");
  EXPECT_EQ(Sprite(1).m_nPixelBytes, 256u);
  EXPECT_EQ(Sprite(1).m_nFormat, 24);
  EXPECT_EQ(Sprite(1).m_nWidth, 8);
  ComposeScene(1);
  // Both corners of the 8 by 8 sprite and a point of the 1024 by 600 background now draw black.
  EXPECT_EQ(PixelAt(g_pVsScene, 100, 50), 0u);
  EXPECT_EQ(PixelAt(g_pVsScene, 107, 57), 0u);
  EXPECT_EQ(PixelAt(g_pVsScene, 500, 300), 0u);
  // A smaller block under the description draws only the rows it holds.
  RunLines("bgon(\"wall\",0,0)\nch(1,1,8,2)");
  ComposeScene(1);
  EXPECT_EQ(PixelAt(g_pVsScene, 100, 51), 0u);
  EXPECT_EQ(PixelAt(g_pVsScene, 100, 52), 0x302010u);
  // Read as 8-bit indices the block holds all eight rows: the alpha plane
  // must hold as many (the sanitizer sees a read past it).
  Sprite(1).m_nFormat = -8;
  ComposeScene(1);
  EXPECT_EQ(PixelAt(g_pVsScene, 100, 57), 0x302010u) << "no ink in the plane";
}

TEST_F(SpriteCommandsTest, BadArgumentsShowTheirMessageAndChangeNothing) {
  struct Case {
    const char* line;
    const char8_t* text;
  };
  // The cases cover sprite numbers outside a three-sprite table, an int where chon, bgon, cgon or
  // bmp take a name, and a count one past 4096.
  const Case cases[] = {
      {"ch(3,2,1,1)", u8"ch コマンドのスプライト指定が間違っています。"},
      {"ch(-2,2,1,1)", u8"ch コマンドのスプライト指定が間違っています。"},
      {"chon(1,5,0,0,0,0)", u8"chonコマンドに不正な引数が渡されました。"},
      {"chon(3,\"w8\",0,0,0,0)", u8"chon コマンドのスプライト指定が間違っています。"},
      {"choff(3)", u8"choff コマンドのスプライト指定が間違っています。"},
      {"choff(-2)", u8"choff コマンドのスプライト指定が間違っています。"},
      {"anmnum(7,1)", u8"anmnum コマンドのスプライト指定が間違っています。"},
      {"bgon(5,0,0)", u8"bgonコマンドに不正な引数が渡されました。"},
      {"cgon(5,0,0)", u8"cgonコマンドに不正な引数が渡されました。"},
      {"bmp(5)", u8"bmpコマンドに不正な引数が渡されました。"},
      {"spr(4097)", u8"spr 数指定が大きすぎます。スプライトは 4096 個までです。"},
  };
  for (const Case& c : cases) {
    // Each case rebuilds three sprites with sprite 1 at 4,4, the state the checks below expect to
    // find unchanged.
    RunLines("spr(3)\nch(1,2,4,4)");
    ExpectBoxes(1);
    ScriptTrace t = RunLines(c.line);
    ASSERT_EQ(t.boxes.size(), 1u) << c.line;
    EXPECT_EQ(t.boxes[0].caption, "デバッグ");
    EXPECT_EQ(t.boxes[0].text, reinterpret_cast<const char*>(c.text)) << c.line;
    EXPECT_EQ(Fields(1), "4,4 c0 b0 a0") << c.line;
    EXPECT_EQ(Name(0), "") << c.line;
    // No bad line records a seen picture as a global variable.
    EXPECT_EQ(g_pGlobalVarList, nullptr) << c.line;
  }
}

TEST_F(SpriteCommandsTest, ChonPlacesBySpotAndAnchor) {
  WritePicture("w200", 200, 4);
  struct Case {
    int anchor;
    const char* x;
    int placed;
  };
  // The 200-wide picture gives: anchor 0 places the left edge, so LEFT is 256, CENTER 512 and
  // RIGHT 767; anchor 1 takes 100 off (512 gives 412); anchor 2 takes 200 off (767 gives 567).
  // -2147483600 less 200 wraps to 2^31 less 152, whose low 16 bits read as -152.
  const Case cases[] = {
      {0, "LEFT", 256}, {0, "CENTER", 512}, {0, "RIGHT", 767}, {0, "30", 30},
      {1, "CENTER", 412}, {1, "LEFT", 156}, {1, "300", 200},
      {2, "RIGHT", 567}, {2, "-5", -205},
      {2, "-2147483600", -152},  // wraps in 32 bits, then the record's 16
  };
  for (const Case& c : cases) {
    // The cel argument 258 keeps only its low byte, 2, while the last cel is 3.
    RunLines("spr(2)\nch(1,6," + std::to_string(c.anchor) + ")\nchon(1,\"w200\"," + c.x + ",10,258,3)");
    EXPECT_EQ(Name(1), "w200");
    EXPECT_EQ(Sprite(1).m_nX, c.placed) << c.anchor << " " << c.x;
    EXPECT_EQ(Sprite(1).m_nY, 10);
    EXPECT_EQ(Sprite(1).m_nCel, 2);  // the low byte
    EXPECT_EQ(Sprite(1).m_nLastCel, 3);
  }
}

TEST_F(SpriteCommandsTest, ChonWithNonKeepsTheSpriteWhereItIs) {
  WritePicture("w200", 200, 4);
  WritePicture("w100", 100, 4);
  // The first chon puts x at 40 less half of 200, which is -60. NON then keeps -60 even though the
  // new picture is 100 wide.
  RunLines("spr(2)\nch(1,6,1)\nchon(1,\"w200\",40,5,0,0)\nchon(1,\"w100\",NON,7,1,2)");
  EXPECT_EQ(Name(1), "w100");
  EXPECT_EQ(Sprite(1).m_nX, -60);  // 40 less half of 200, not moved again
  EXPECT_EQ(Sprite(1).m_nY, 7);
  EXPECT_EQ(Sprite(1).m_nCel, 1);
  EXPECT_EQ(Sprite(1).m_nLastCel, 2);
}

// A picture a save keeps is kept under the first 15 bytes of its name: a
// longer one loads, and the author is told that a saved game would look it
// up under the shortened name. Fifteen bytes say nothing.
TEST_F(SpriteCommandsTest, PictureNamesLongerThanASaveKeepsAreReported) {
  const std::string fits = "fifteen_bytes15", longer = "sixteen_bytes_16";
  WritePicture(fits, 4, 4);
  WritePicture(longer, 4, 4);
  RunLines("spr(2)\nchon(1,\"" + fits + "\",0,0,0,0)\nbgon(\"" + fits + "\",0,0)");
  // chon and bgon report the same text for the same 16-byte name.
  const std::string lines[] = {"chon(1,\"" + longer + "\",0,0,0,0)", "bgon(\"" + longer + "\",0,0)"};
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    ExpectBoxes(1);
    const ScriptTrace t = RunLines(line);
    ASSERT_EQ(t.boxes.size(), 1u);
    EXPECT_EQ(t.boxes[0].caption, "デバッグ");
    EXPECT_EQ(t.boxes[0].text,
              "画像名「 " + longer + " 」が 15 バイトを超えています。セーブデータには先頭の 15 バイトしか残りません。");
  }
  // Both records hold "sixteen_bytes_1", the first 15 bytes.
  EXPECT_EQ(Name(1), longer.substr(0, 15));
  EXPECT_EQ(Name(0), longer.substr(0, 15));
}

TEST_F(SpriteCommandsTest, ChonWithNonOnAHiddenSpriteWarnsAndShowsIt) {
  WritePicture("w100", 100, 4);
  RunLines("spr(2)\nch(1,2,33,0)");
  ExpectBoxes(1);
  // Sprite 1 was only moved to 33 and holds no picture. NON then shows one box, still loads w100,
  // and keeps x at 33.
  ScriptTrace t = RunLines("chon(1,\"w100\",NON,7,0,0)");
  ASSERT_EQ(t.boxes.size(), 1u);
  EXPECT_EQ(t.boxes[0].caption, "QEL");
  EXPECT_EQ(t.boxes[0].text, "表示されていないスプライトに【NON】コマンドを指定しています。");
  EXPECT_EQ(Name(1), "w100");
  EXPECT_EQ(Sprite(1).m_nX, 33);
}

TEST_F(SpriteCommandsTest, ChonOnLayerClassThreeHidesTheSprite) {
  WritePicture("w100", 100, 4);
  WritePicture("w200", 200, 4);
  // After ch sets class 3, chon empties the name and loads nothing, so the width of 100 from the
  // earlier picture stays.
  RunLines("spr(2)\nchon(1,\"w100\",0,0,0,0)\nch(1,4,3)\nchon(1,\"w200\",50,50,0,0)");
  EXPECT_EQ(Name(1), "");
  EXPECT_EQ(Sprite(1).m_nWidth, 100);  // nothing was loaded
  EXPECT_EQ(Sprite(1).m_nX, 0);
}

TEST_F(SpriteCommandsTest, ChoffOfAllLeavesSystemSpritesAndTheBackground) {
  WritePicture("p", 4, 4);
  // Sprite 3 is set to class 1, which the mono test treats as a system sprite. choff(ALL) leaves
  // it and sprite 0 alone.
  RunLines("spr(4)\nbgon(\"p\",0,0)\nchon(1,\"p\",0,0,0,0)\nchon(2,\"p\",0,0,0,0)\nchon(3,\"p\",0,0,0,0)\n"
           "ch(3,4,1)\nchoff(ALL)");
  EXPECT_EQ(Name(0), "p");
  EXPECT_EQ(Name(1), "");
  EXPECT_EQ(Name(2), "");
  EXPECT_EQ(Name(3), "p");
  // Each can still be cleared by its own number.
  RunLines("choff(3)\nchoff(0)");
  EXPECT_EQ(Name(3), "");
  EXPECT_EQ(Name(0), "");
}

TEST_F(SpriteCommandsTest, BackgroundAndFillColour) {
  WritePicture("bg", 8, 6);
  RunLines("spr(2)\nfill(1,2,3)\nbgon(\"bg\",5,-6)");
  EXPECT_EQ(Name(0), "bg");
  EXPECT_EQ(Sprite(0).m_nX, 5);
  EXPECT_EQ(Sprite(0).m_nY, -6);
  // bgon sets the fill colour to 0.
  EXPECT_EQ(g_dwFillColor, 0u);  // the background replaces the fill colour
  struct Case {
    const char* line;
    COLORREF fill;
  };
  const Case cases[] = {
      {"fill(255,0,0)", 0xFF0000},  // a COLORREF: the first value is the blue
      {"fill(0,0,255)", 0x0000FF},
      {"fill(1,2,3)", 0x010203},
      {"fill(257,-1,0)", 0x01FF00},  // low bytes
  };
  for (const Case& c : cases) {
    // Each fill after a bgon empties the background name, so the fill and the background picture
    // exclude each other.
    RunLines("bgon(\"bg\",0,0)\n" + std::string(c.line));
    EXPECT_EQ(Name(0), "") << c.line;
    EXPECT_EQ(g_dwFillColor, c.fill) << c.line;
  }
  // bgoff and cgoff both empty the background.
  RunLines("bgon(\"bg\",0,0)\nbgoff");
  EXPECT_EQ(Name(0), "");
  RunLines("cgon(\"bg\",0,0)\ncgoff");
  EXPECT_EQ(Name(0), "");
}

TEST_F(SpriteCommandsTest, CgonRecordsTheSeenPictureInGlobalDatAtOnce) {
  WritePicture("ev01", 8, 6);
  WritePicture("ev02", 8, 6);
  const char* text = "old";
  // ev02 starts as a text variable, so cgon must turn it into an int.
  VarListAppend("ev02", &g_pGlobalVarList, VT_STRING, text);
  RunLines("spr(1)\ncgon(\"ev01\",0,0)");
  EXPECT_EQ(Name(0), "ev01");
  ASSERT_NE(Global("ev01"), nullptr);
  EXPECT_EQ(Global("ev01")->m_nType, VT_INT);
  EXPECT_EQ(VarInt(Global("ev01")), 1);
  // Seen again, and a name held as a text: one int variable each, in the
  // file already.
  RunLines("cgon(\"ev01\",0,0)\ncgon(\"ev02\",0,0)");
  // The list is freed and read back from the file, which shows the records were written at once
  // and are not only held in memory.
  VarListFree(&g_pGlobalVarList);
  LoadGlobalVars();
  int count = 0;
  for (CVarNode* n = g_pGlobalVarList; n; n = n->m_pNext) ++count;
  // ev01, though seen twice, stays one variable, and ev02 its other.
  EXPECT_EQ(count, 2);
  ASSERT_NE(Global("ev02"), nullptr);
  EXPECT_EQ(Global("ev02")->m_nType, VT_INT);
  EXPECT_EQ(VarInt(Global("ev02")), 1);
  EXPECT_EQ(VarInt(Global("ev01")), 1);
  // A bgon of the same picture records nothing.
  VarListFree(&g_pGlobalVarList);
  RunLines("bgon(\"ev01\",0,0)");
  EXPECT_EQ(g_pGlobalVarList, nullptr);
}

TEST_F(SpriteCommandsTest, MonoFiltersNormalSpritesInPlaceAndNeverRestores) {
  WritePicture("c", 2, 2, 0x10, 0x80, 0xF0);
  RunLines("spr(3)\nbgon(\"c\",0,0)\nchon(1,\"c\",0,0,0,0)\nchon(2,\"c\",0,0,0,0)\nch(2,4,1)");
  // This copy holds the first 16 bytes, a 2 by 2 picture at four bytes a pixel.
  std::vector<uint8_t> colour(Sprite(1).m_pPixels, Sprite(1).m_pPixels + 16);
  RunLines("mono(0)");
  EXPECT_EQ(g_nMonoMode, 1);
  const auto grey = [](const CSprite& s) {
    return s.m_pPixels[0] == s.m_pPixels[1] && s.m_pPixels[1] == s.m_pPixels[2];
  };
  EXPECT_TRUE(grey(Sprite(0)));
  EXPECT_TRUE(grey(Sprite(1)));
  // Sprite 2 has class 1 and keeps its colour bytes unchanged.
  EXPECT_EQ(std::vector<uint8_t>(Sprite(2).m_pPixels, Sprite(2).m_pPixels + 16), colour);  // a system sprite
  // mono(-1) turns the mode off but restores no pixels. Only loading the picture again brings the
  // colour back.
  RunLines("mono(-1)");
  EXPECT_EQ(g_nMonoMode, 0);
  EXPECT_TRUE(grey(Sprite(1)));
  RunLines("chon(1,\"c\",0,0,0,0)");
  EXPECT_EQ(std::vector<uint8_t>(Sprite(1).m_pPixels, Sprite(1).m_pPixels + 16), colour);
}

// Sprite 1 as an animated kind-1 record with the given sequences.
class AnmNumTest : public SpriteCommandsTest {
 protected:
  void SetUp() override {
    SpriteCommandsTest::SetUp();
    RunLines("spr(2)");
  }
  void Animate(const std::vector<std::vector<uint16_t>>& sequences, int seq, int pos) {
    std::vector<uint8_t> table;
    for (const auto& frames : sequences) {
      // Each sequence is stored as two zero bytes, a little-endian 16-bit frame count, then each
      // frame as little-endian 16 bits. {3,4} becomes 00 00 02 00 03 00 04 00.
      table.insert(table.end(), {0, 0, uint8_t(frames.size()), uint8_t(frames.size() >> 8)});
      for (uint16_t f : frames) table.insert(table.end(), {uint8_t(f), uint8_t(f >> 8)});
    }
    CSprite& s = Sprite(1);
    // The old table is freed before the new one takes its place, so repeated calls in a loop keep
    // one table.
    std::free(s.m_pSeqTable);
    s.m_pSeqTable = static_cast<uint8_t*>(std::malloc(table.size()));
    std::memcpy(s.m_pSeqTable, table.data(), table.size());
    s.m_nSeqTableSize = static_cast<uint32_t>(table.size());
    s.m_nSeqCount = static_cast<uint16_t>(sequences.size());
    s.m_nSeq = static_cast<uint16_t>(seq);
    s.m_nSeqPos = static_cast<uint16_t>(pos);
    // Format 1 and a name make sprite 1 an animated record, which anmnum needs before it switches.
    s.m_nFormat = 1;
    std::strcpy(s.m_szName, "anim");
  }
  // Runs the line; the milliseconds it took.
  uint32_t Timed(const std::string& line) {
    const uint32_t start = Platform().Now();
    RunLines(line);
    return Platform().Now() - start;
  }
};

TEST_F(AnmNumTest, SwitchesAtOnceWhenNothingIsToWaitFor) {
  struct Case {
    const char* name;
    int skip;
    int held;
    int from;
    const char* line;
    int seq;
    int pos;
  };
  // Asking for the sequence already playing changes nothing. Skip states 8 and 4 and a held scene
  // switch at once to position 0. 9 is taken as the last of three sequences, 2, and -3 as the
  // first, 0.
  const Case cases[] = {
      {"playing already", 1, 0, 0, "anmnum(1,0)", 0, 1},
      {"skipping", 8, 0, 0, "anmnum(1,2)", 2, 0},
      {"skip key held", 4, 0, 0, "anmnum(1,2)", 2, 0},
      {"held scene", 1, 1, 0, "anmnum(1,2)", 2, 0},
      {"past the last", 8, 0, 0, "anmnum(1,9)", 2, 0},
      {"below the first", 8, 0, 1, "anmnum(1,-3)", 0, 0},
  };
  for (const Case& c : cases) {
    Animate({{3, 4}, {4, 5}, {7}}, c.from, 1);
    g_nSkipState = c.skip;
    m_Core.m_bSceneHeld = c.held;
    EXPECT_EQ(Timed(c.line), 0u) << c.name;
    EXPECT_EQ(Sprite(1).m_nSeq, c.seq) << c.name;
    EXPECT_EQ(Sprite(1).m_nSeqPos, c.pos) << c.name;
  }
}

TEST_F(AnmNumTest, WaitsForTheFrameTheNewSequenceStartsWith) {
  g_nSkipState = 1;
  // Sequence 1 starts with frame 4, the frame on show, so the switch comes after one tick.
  Animate({{3, 4}, {4, 5}, {7}}, 0, 1);  // showing frame 4
  EXPECT_LT(Timed("anmnum(1,1)"), 100u);  // the first tick finds it
  EXPECT_EQ(Sprite(1).m_nSeq, 1);
  EXPECT_EQ(Sprite(1).m_nSeqPos, 0);
  // Frame 7 never comes round: the wait gives up after 151 ticks.
  Animate({{3, 4}, {4, 5}, {7}}, 0, 1);
  // 151 ticks of at least 33 ms each pass, and the switch is still made afterwards.
  EXPECT_GE(Timed("anmnum(1,2)"), 151u * 33);
  EXPECT_EQ(Sprite(1).m_nSeq, 2);
}

TEST_F(AnmNumTest, AnAbortedStepDoesNotSwitch) {
  g_nSkipState = 1;
  Animate({{3, 4}, {7}}, 0, 0);
  m_Core.m_bAbortStep = 1;
  // With the step aborted, neither the sequence nor the position moves.
  RunLines("anmnum(1,1)");
  EXPECT_EQ(Sprite(1).m_nSeq, 0);
  EXPECT_EQ(Sprite(1).m_nSeqPos, 0);
  m_Core.m_bAbortStep = 0;
}

TEST_F(AnmNumTest, AStillPictureHasNoSequenceToSwitch) {
  g_nSkipState = 8;
  // Sprite 1 after spr(2) has no sequence table, so even while skipping nothing switches.
  RunLines("anmnum(1,1)");
  EXPECT_EQ(Sprite(1).m_nSeq, 0);
}

// What the export hands to the core's writer.
struct Exported {
  std::string name;
  std::vector<uint8_t> bytes;
};
// The writer hook below fills this list, and the test clears it before it runs.
std::vector<Exported> g_Exports;

TEST_F(SpriteCommandsTest, BmpHandsThePictureFileToTheCore) {
  g_Exports.clear();
  // The hook keeps a copy of each name and its bytes, and returns 1 for every write.
  g_CoreCalls.WriteExportFile = [](const char* name, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    g_Exports.push_back({name, std::vector<uint8_t>(p, p + size)});
    return 1;
  };
  WritePicture("shot", 3, 2);
  RunLines("bmp(\"shot\")");
  ASSERT_EQ(g_Exports.size(), 1u);
  // The core gets the name with ".bmp" added, and the picture file's bytes unchanged.
  EXPECT_EQ(g_Exports[0].name, "shot.bmp");
  EXPECT_EQ(g_Exports[0].bytes, ReadFile("GRP/shot.bmp"));
}

}  // namespace
