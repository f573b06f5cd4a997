// `fall` and `filter` run from scripts: which layer state each argument
// leads to, the queue behind a fade-out, the scroll speeds, and that neither
// makes the script wait.
#include <gtest/gtest.h>

#include <string>

#include "graphics/scene/scene_state.h"
#include "tests/scenario/picture_test_fixture.h"

namespace {

class OverlayCommandsTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    ASSERT_EQ(Fall().Init(&m_nEffectsOff), 1);
    Filter().SetEffectsOff(&m_nEffectsOff);
  }
  void TearDown() override {
    Fall().Free();
    Filter().Free();
    PictureTest::TearDown();
  }
  CFall& Fall() { return m_Core.m_Fall; }
  CFilter& Filter() { return m_Core.m_Filter; }

  void WriteFilter(const std::string& name) {
    imgw::Picture p;
    p.w = 1024;
    p.h = 600;
    p.bgra.assign(size_t{1024} * 600 * 4, 0x80);
    WriteFile("GRP/" + name + ".abm", imgw::WriteAbm32(p));
  }

  int m_nEffectsOff = 0;
};

}  // namespace

TEST_F(OverlayCommandsTest, FallStartsEachTypeAndStopsARunningLayer) {
  struct Case {
    const char* line;
    int state, type;
  } cases[] = {
      {"fall(1)", CFall::kRunning, CFall::kSnow},
      {"fall(2)", CFall::kRunning, CFall::kRain},
      {"fall(3)", CFall::kRunning, CFall::kPetals},
      {"fall(3)\nfall(0)", CFall::kFadingOut, CFall::kPetals},
      {"fall(0)", CFall::kOff, CFall::kSnow},  // nothing to stop
      {"fall(4)", CFall::kOff, CFall::kSnow},
      {"fall(-1)", CFall::kOff, CFall::kSnow},
  };
  for (const Case& c : cases) {
    Fall().m_nState = CFall::kOff;
    Fall().m_nType = CFall::kSnow;
    const ScriptTrace t = RunLines(c.line);
    EXPECT_EQ(t.pending, 0u) << c.line;
    EXPECT_EQ(Fall().m_nState, c.state) << c.line;
    EXPECT_EQ(Fall().m_nType, c.type) << c.line;
  }
}

TEST_F(OverlayCommandsTest, FallDuringAFadeOutIsQueued) {
  RunLines("fall(1)\nfall(0)\nfall(2)");
  EXPECT_EQ(Fall().m_nState, CFall::kFadingOut);
  EXPECT_EQ(Fall().m_nType, CFall::kSnow);
  EXPECT_EQ(Fall().m_nQueuedType, CFall::kRain);
}

TEST_F(OverlayCommandsTest, FilterLoadsWithItsSpeedsAndFadesOut) {
  WriteFilter("fog");
  ScriptTrace t = RunLines("filter(1,\"fog\",3,-2)");
  EXPECT_EQ(t.pending, 0u);
  EXPECT_EQ(Filter().m_nState, CFilter::kShown);
  EXPECT_EQ(Filter().m_nOpacity, 1);
  EXPECT_STREQ(Filter().m_szName, "fog");
  EXPECT_EQ(Filter().m_nSpeedX, 3);
  EXPECT_EQ(Filter().m_nSpeedY, -2);

  RunLines("filter(2,\"\",-5,7)");  // speeds only
  EXPECT_EQ(Filter().m_nState, CFilter::kShown);
  EXPECT_EQ(Filter().m_nSpeedX, -5);
  EXPECT_EQ(Filter().m_nSpeedY, 7);

  RunLines("filter(0,\"\",9,9)");
  EXPECT_EQ(Filter().m_nState, CFilter::kFadingOut);
  EXPECT_EQ(Filter().m_nSpeedX, -5) << "a stop keeps the speeds";
  RunLines("filter(0)");
  EXPECT_EQ(Filter().m_nState, CFilter::kFadingOut);
}

TEST_F(OverlayCommandsTest, AFilterThatDoesNotLoadLeavesTheLayerOff) {
  RunLines("filter(1,\"missing\",4,1)");
  EXPECT_EQ(Filter().m_nState, CFilter::kOff);
  EXPECT_EQ(Filter().m_nSpeedX, 4);
  EXPECT_EQ(Filter().m_pcPixFr, nullptr);
}

// A saved game keeps the first 15 bytes of the filter's name: a longer one
// shows now, and the author is told that a save would look it up under the
// shortened name. Fifteen bytes say nothing.
TEST_F(OverlayCommandsTest, FilterNamesLongerThanASaveKeepsAreReported) {
  const std::string fits = "fifteen_bytes15", longer = "sixteen_bytes_16";
  WriteFilter(fits);
  WriteFilter(longer);
  RunLines("filter(1,\"" + fits + "\",0,0)");
  EXPECT_STREQ(Filter().m_szName, fits.c_str());
  RunLines("filter(2,\"" + longer + "\",1,1)");  // no picture is set: nothing to say
  ExpectBoxes(1);
  const ScriptTrace t = RunLines("filter(1,\"" + longer + "\",0,0)");
  ASSERT_EQ(t.boxes.size(), 1u);
  EXPECT_EQ(t.boxes[0].caption, "デバッグ");
  EXPECT_EQ(t.boxes[0].text,
            "画像名「 " + longer + " 」が 15 バイトを超えています。セーブデータには先頭の 15 バイトしか残りません。");
  EXPECT_EQ(Filter().m_nState, CFilter::kShown);
  EXPECT_STREQ(Filter().m_szName, longer.c_str());
}
