// A button redrawn in place: its rectangle restored from the chosen screen,
// darkened first while the backlog view is open (or the shown window's part
// put back otherwise), then its cel drawn.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/scene/sprite_draw.h"
#include "tests/graphics/sprite_fixture.h"

namespace {

using namespace sprite_test;

struct Call {
  int x, y, w, h;
  uint8_t* destination;
};
std::vector<Call> g_Darkened;
std::vector<Call> g_Restored;
int g_nBacklogOpen = 0;
int g_nWindowShown = 0;

// The backlog window's darkening as the message system does it: black at 50 %.
void Darken(int x, int y, int w, int h, uint8_t* destination) {
  g_Darkened.push_back({x, y, w, h, destination});
  const RECT rc{x, y, x + w - 1, y + h - 1};
  const int offset = -static_cast<int>((255 - 0) * 50 / 100.0);
  AddColorOffsetRect(&rc, destination, destination, offset, offset, offset);
}
void Restore(int x, int y, int w, int h, uint8_t* destination) { g_Restored.push_back({x, y, w, h, destination}); }

class ButtonDrawTest : public SpriteDrawTest {
 protected:
  void SetUp() override {
    SpriteDrawTest::SetUp();
    g_Darkened.clear();
    g_Restored.clear();
    g_nBacklogOpen = g_nWindowShown = 0;
    g_SceneCalls.IsBacklogOpen = [] { return g_nBacklogOpen; };
    g_SceneCalls.IsWindowShown = [] { return g_nWindowShown; };
    g_SceneCalls.DarkenForBacklog = Darken;
    g_SceneCalls.RedrawWindowRect = Restore;
    // A window button of three 8-bit cels, 6 x 4 each; index 0 shows what
    // lies under it.
    m_pButton = MakeRecord<CButton>(8, kW, 3 * kCel, 1, 60);
    m_pButton->m_nLastCel = 2;
    m_pButton->m_pPalette = MakePalette(61);
    std::strcpy(m_pButton->m_szCommand, "automode");
  }
  void TearDown() override {
    FreeRecord(m_pButton);
    SpriteDrawTest::TearDown();
  }

  // The screen after the button's cel is drawn over `under` at (x, y).
  std::vector<uint8_t> WithCel(std::vector<uint8_t> under, int x, int y, int cel) {
    ModelRect(under, x, y, kW, kCel, [&](uint8_t* d, int i, int j) {
      const uint8_t index = m_pButton->m_pPixels[(cel * kCel + j) * kW + i];
      if (index == 0) return;
      const RGBQUAD& e = m_pButton->m_pPalette[index];
      d[0] = e.rgbBlue, d[1] = e.rgbGreen, d[2] = e.rgbRed, d[3] = 0;
    });
    return under;
  }

  static constexpr int kW = 6, kCel = 4;
  CButton* m_pButton = nullptr;
};

// Selectors 0 clean, 1 scene, 2 base, 3 front; others: front from scene.
TEST_F(ButtonDrawTest, RestoresFromTheSourceThenDrawsTheCel) {
  struct Case {
    int destination, source;
    VirtualScreen** to;
    VirtualScreen** from;
  };
  const Case cases[] = {{3, 1, &g_pVsFront, &g_pVsScene},  {3, 0, &g_pVsFront, &g_pVsClean},
                        {0, 2, &g_pVsClean, &g_pVsBase},   {9, 9, &g_pVsFront, &g_pVsScene},
                        {-1, 7, &g_pVsFront, &g_pVsScene}, {2, 4, &g_pVsBase, &g_pVsScene}};
  for (const Case& c : cases)
    for (int cel : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "selectors " << c.destination << "," << c.source << " cel " << cel);
      Pattern(g_pVsFront, 1);
      Pattern(g_pVsScene, 2);
      Pattern(g_pVsClean, 3);
      Pattern(g_pVsBase, 4);
      std::vector<uint8_t> under = Snapshot(*c.to);
      const std::vector<uint8_t> from = Snapshot(*c.from);
      for (int j = 0; j < kCel; ++j) std::memcpy(At(under, 40, 30 + j), Px(*c.from, 40, 30 + j), kW * 4);
      DrawButton(m_pButton, 40, 30, cel, 2, c.destination, c.source);
      EXPECT_TRUE(SameScreen(WithCel(under, 40, 30, cel), *c.to));
      if (*c.from != *c.to) {
        EXPECT_TRUE(SameScreen(from, *c.from));
      }
    }
  EXPECT_TRUE(g_Darkened.empty());
  EXPECT_TRUE(g_Restored.empty());
}

// Under the open backlog view the restored rectangle is darkened before the
// cel is drawn; the window's part is not put back then.
TEST_F(ButtonDrawTest, TheOpenBacklogDarkensTheButtonArea) {
  g_nBacklogOpen = 1;
  g_nWindowShown = 1;
  Pattern(g_pVsFront, 5);
  Pattern(g_pVsScene, 6);
  std::vector<uint8_t> under = Snapshot(g_pVsFront);
  for (int j = 0; j < kCel; ++j)
    for (int i = 0; i < kW; ++i)
      for (int c = 0; c < 4; ++c) {
        const int v = Px(g_pVsScene, 100 + i, 200 + j)[c];
        At(under, 100 + i, 200 + j)[c] = static_cast<uint8_t>(c == 3 ? v : std::max(0, v - 127));
      }
  DrawButton(m_pButton, 100, 200, 1, 2, 3, 1);
  ASSERT_EQ(g_Darkened.size(), 1u);
  EXPECT_EQ(g_Darkened[0].x, 100);
  EXPECT_EQ(g_Darkened[0].y, 200);
  EXPECT_EQ(g_Darkened[0].w, kW);
  EXPECT_EQ(g_Darkened[0].h, kCel);
  EXPECT_EQ(g_Darkened[0].destination, g_pVsFront->m_pBits);
  EXPECT_TRUE(g_Restored.empty());
  EXPECT_TRUE(SameScreen(WithCel(under, 100, 200, 1), g_pVsFront));
}

TEST_F(ButtonDrawTest, AShownWindowIsRestoredUnderTheButton) {
  g_nWindowShown = 1;
  DrawButton(m_pButton, -3, 598, 0, 2, 3, 1);
  ASSERT_EQ(g_Restored.size(), 1u);
  EXPECT_EQ(g_Restored[0].x, -3);
  EXPECT_EQ(g_Restored[0].y, 598);
  EXPECT_EQ(g_Restored[0].h, kCel);
  EXPECT_EQ(g_Restored[0].destination, g_pVsFront->m_pBits);
  EXPECT_TRUE(g_Darkened.empty());
}

}  // namespace
