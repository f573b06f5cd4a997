// A message window drawn over the scene: what it restores, its frame, its
// buttons' looks and tooltips, the name plate, and a frame part redrawn.
#include <gtest/gtest.h>

#include "graphics/image/bitmap_loaders.h"
#include "graphics/picture/blit.h"
#include "graphics/scene/scene_compose.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/scene/sprite_views.h"
#include "tests/scenario/window_draw_fixture.h"

namespace {

constexpr uint32_t kFront = 0x111111, kScene = 0x222222, kClean = 0x333333, kFrame = 0x445566;
// The frame lies 40 rows into the window and fills the rest of it.
constexpr int kFrameDy = 40;

class MessageWindowDrawTest : public WindowDrawTest {
 protected:
  void SetUp() override {
    WindowDrawTest::SetUp();
    Fill(g_pVsFront, kFront);
    Fill(g_pVsScene, kScene);
    Fill(g_pVsClean, kClean);
  }
  void TearDown() override {
    m_Core.m_pNameWnd = nullptr;
    m_Core.m_pNameCell = nullptr;
    WindowDrawTest::TearDown();
  }
  void AddFrame(int format = 24, uint8_t alpha = 0xFF, int w = kW) {
    MakeStill(&m_Window.m_Frame, "frame", format, 0, kFrameDy, w, kH - kFrameDy, {kFrame}, alpha);
  }
  // Window buttons of three cels, linked in order.
  CButton* AddButton(const char* command, int x, int y) {
    auto button = std::make_unique<CButton>();
    MakeStill(button.get(), "btn", 24, x, y, 30, 20, {0x0000AA, 0x00AA00, 0xAA0000});
    std::snprintf(button->m_szCommand, sizeof button->m_szCommand, "%s", command);
    CButton* raw = button.get();
    if (!m_Buttons.empty()) m_Buttons.back()->m_pNext = raw;
    else m_Window.m_pButtons = raw;
    m_Buttons.push_back(std::move(button));
    return raw;
  }
  CSprite* AddTooltip(CButton* button, int x, int y) {
    m_Tips.push_back(std::make_unique<CSprite>());
    CSprite* tip = m_Tips.back().get();
    MakeStill(tip, "tip", 24, x, y, 50, 16, {0xCCCCCC});
    tip->m_nClass = 1;
    button->m_pTooltip = tip;
    return tip;
  }
  static uint32_t ButtonColour(int state) { return std::vector<uint32_t>{0x0000AA, 0x00AA00, 0xAA0000}[state]; }

  std::vector<std::unique_ptr<CButton>> m_Buttons;
  std::vector<std::unique_ptr<CSprite>> m_Tips;
};

// Scene under the window and the plate's area (256 x 44 without plate or
// cell), the frame over it, nothing anywhere else.
TEST_F(MessageWindowDrawTest, FrameOverTheRestoredAreas) {
  m_Window.m_nW = 200;  // the plate's area reaches past the window's right edge
  AddFrame(24, 0xFF, 200);
  m_Window.m_nInnerX = -20;  // the inner rectangle reaches out on the left
  m_Window.m_nInnerY = 50;
  m_Window.m_nInnerW = 100;
  m_Window.m_nInnerH = 30;
  Picture expected = Snapshot(g_pVsFront);
  expected.Paint(kX + 45, kY + 9, 256, 44, kScene);
  expected.Paint(kX - 20, kY + 50, 100, 30, kScene);
  expected.Paint(kX, kY, 200, kH, kScene);
  expected.Paint(kX, kY + kFrameDy, 200, kH - kFrameDy, kFrame);
  DrawMessageWindow(&m_Window, 1, 3);
  EXPECT_EQ(Differences(g_pVsFront, expected), "");
}

TEST_F(MessageWindowDrawTest, RestoresFromTheGivenScreenIntoTheGivenOne) {
  AddFrame();
  Picture expected = Snapshot(g_pVsScene);
  expected.Paint(kX + 45, kY + 9, 256, 44, kClean);
  expected.Paint(kX, kY, kW, kH, kClean);
  expected.Paint(kX, kY + kFrameDy, kW, kH - kFrameDy, kFrame);
  const Picture front = Snapshot(g_pVsFront);
  DrawMessageWindow(&m_Window, 0, 1);
  EXPECT_EQ(Differences(g_pVsScene, expected), "");
  EXPECT_EQ(Differences(g_pVsFront, front), "");
}

// The plate's area takes the name cell's size when the cell is loaded; the
// plate goes over the clean screen by its alpha.
TEST_F(MessageWindowDrawTest, NamePlateOverTheCleanScreen) {
  m_Window.m_nW = 200;
  AddFrame(24, 0xFF, 200);
  NameWindowRecord plate;
  plate.pPicture.reset(new CBuffer);
  plate.pPicture->Create(CBuffer::kModeHeap, 100, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 100; ++x) Put(plate.pPicture->Pixel(x, y), 0x00FF00, x < 50 ? 0 : 0xFF);
  CellRecord cell;
  cell.pPicture.reset(new CBuffer);
  cell.pPicture->Create(CBuffer::kModeHeap, 300, 50);
  cell.bLoaded = 1;
  m_Core.m_pNameWnd = &plate;
  m_Core.m_pNameCell = &cell;
  // The plate's blend over the clean screen, for reference.
  VsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVsClean, g_pVsBase);
  CBuffer base;
  MakeScreenView(g_pVsBase->m_pBits, &base);
  AlphaBlit(&base, kX + 45, kY + 9, 100, 20, plate.pPicture.get(), 0, 0);
  ASSERT_EQ(PixelAt(g_pVsBase, kX + 45, kY + 9), kClean);
  ASSERT_NE(PixelAt(g_pVsBase, kX + 95, kY + 9), kClean);
  Picture expected = Snapshot(g_pVsFront);
  expected.Paint(kX + 45, kY + 9, 300, 50, kScene);
  expected.Paint(kX, kY, 200, kH, kScene);
  expected.Paint(kX, kY + kFrameDy, 200, kH - kFrameDy, kFrame);
  expected.PaintFrom(g_pVsBase, kX + 45, kY + 9, 100, 20);
  DrawMessageWindow(&m_Window, 1, 3);
  EXPECT_EQ(Differences(g_pVsFront, expected), "");
}

TEST_F(MessageWindowDrawTest, ButtonLooksByCursorPressAndAutoMode) {
  struct Case {
    bool inFront;
    POINT cursor;  // picture coordinates
    int pressed;   // of the first button
    int autoMode;
    int states[2];  // cels drawn: the first button, the "automode" one
  } cases[] = {
      {true, {-1, -1}, 0, 0, {0, 0}},
      {true, {kX + 300, kY + 60}, 0, 0, {1, 0}},  // edges count as inside
      {true, {kX + 329, kY + 79}, 0, 0, {1, 0}},
      {true, {kX + 330, kY + 60}, 0, 0, {0, 0}},  // one past the right edge
      {true, {kX + 310, kY + 80}, 0, 0, {0, 0}},  // one past the bottom edge
      {true, {kX + 310, kY + 66}, 2, 0, {2, 0}},   // pressed
      {false, {kX + 310, kY + 66}, 0, 0, {0, 0}},  // the program in the back
      {true, {kX + 410, kY + 66}, 0, 0, {0, 1}},
      {true, {kX + 410, kY + 66}, 0, 1, {0, 2}},   // auto mode on
      {true, {kX + 310, kY + 66}, 0, 1, {1, 2}},
  };
  AddFrame();
  CButton* first = AddButton("save", 300, 60);
  AddButton("automode", 400, 60);
  ShowProgramWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cursor.x << "," << c.cursor.y << " pressed " << c.pressed);
    Platform().Activate(c.inFront);
    CursorAt(c.cursor.x, c.cursor.y);
    first->m_bPressed = static_cast<uint8_t>(c.pressed);
    g_bAutoMode = c.autoMode;
    DrawMessageWindow(&m_Window, 1, 3);
    EXPECT_EQ(PixelAt(g_pVsFront, kX + 315, kY + 70), ButtonColour(c.states[0]));
    EXPECT_EQ(PixelAt(g_pVsFront, kX + 415, kY + 70), ButtonColour(c.states[1]));
  }
}

// Every tooltip's area is put back first; the pointed button's tooltip is drawn.
TEST_F(MessageWindowDrawTest, TooltipOfThePointedButtonOnly) {
  AddFrame();
  CButton* button = AddButton("save", 300, 60);
  AddTooltip(button, 280, 100);
  ShowProgramWindow();
  Picture pointed = Snapshot(g_pVsFront);
  pointed.Paint(kX + 45, kY + 9, 256, 44, kScene);
  pointed.Paint(kX, kY, kW, kH, kScene);
  pointed.Paint(kX, kY + kFrameDy, kW, kH - kFrameDy, kFrame);
  Picture away = pointed;
  pointed.Paint(kX + 300, kY + 60, 30, 20, ButtonColour(1));
  pointed.Paint(kX + 280, kY + 100, 50, 16, 0xCCCCCC);
  away.Paint(kX + 300, kY + 60, 30, 20, ButtonColour(0));

  CursorAt(kX + 305, kY + 65);
  DrawMessageWindow(&m_Window, 1, 3);
  EXPECT_EQ(Differences(g_pVsFront, pointed), "");
  CursorAt(0, 0);
  DrawMessageWindow(&m_Window, 1, 3);
  EXPECT_EQ(Differences(g_pVsFront, away), "");
}

TEST_F(MessageWindowDrawTest, RedrawnRectIsCutToTheFrame) {
  AddFrame(32, 0x80);  // half transparent: a second blend would show
  // The reference: the frame drawn once over the scene.
  VsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVsScene, g_pVsBase);
  DrawSprite(&m_Window.m_Frame, kX, kY + kFrameDy, g_pVsBase, 0, 0, 255, 0, 0);
  const uint32_t once = PixelAt(g_pVsBase, kX + 1, kY + kFrameDy + 1);
  ASSERT_NE(once, kScene);
  ASSERT_NE(once, kFrame);
  struct Case {
    RECT rect;
    int x, y, w, h;  // what is redrawn
  } cases[] = {
      {{kX - 50, kY, kX + 20, kY + kFrameDy + 10}, kX, kY + kFrameDy, 20, 10},
      {{kX + kW - 10, kY + kH - 5, kX + kW + 40, kY + kH + 40}, kX + kW - 10, kY + kH - 5, 10, 5},
      {{kX + 5, kY + 50, kX + 5, kY + 90}, 0, 0, 0, 0},  // empty
      {{kX + 5, kY + 50, kX + 4, kY + 90}, 0, 0, 0, 0},  // negative width
      {{0, 0, kX, kY + kFrameDy}, 0, 0, 0, 0},          // beside the frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top);
    Fill(g_pVsFront, kFront);
    Picture expected = Snapshot(g_pVsFront);
    expected.PaintFrom(g_pVsBase, c.x, c.y, c.w, c.h);
    MsgRedrawWindowRect(3, c.rect);
    EXPECT_EQ(Differences(g_pVsFront, expected), "");
  }
}

TEST_F(MessageWindowDrawTest, RedrawnRectWithoutFrameChangesNothing) {
  const Picture expected = Snapshot(g_pVsFront);
  MsgRedrawWindowRect(3, RECT{kX, kY, kX + 100, kY + 100});
  EXPECT_EQ(Differences(g_pVsFront, expected), "");
}

TEST_F(MessageWindowDrawTest, ShowRedrawsAPendingSceneFirst) {
  m_Core.m_bRedrawPending = 1;
  const uint32_t fill = g_dwFillColor;
  g_dwFillColor = kScene;  // the redraw composes an empty scene in this colour
  ShowMessageWindow(&m_Window, 1, 0);
  g_dwFillColor = fill;
  EXPECT_EQ(m_Core.m_bRedrawPending, 0);
  EXPECT_EQ(PixelAt(g_pVsFront, kX, kY), kScene);
  EXPECT_EQ(PixelAt(g_pVsFront, kX - 1, kY), kScene) << "the whole scene was redrawn first";
}

TEST_F(MessageWindowDrawTest, RestoreTakesTheCleanScreen) {
  Picture expected = Snapshot(g_pVsFront);
  expected.Paint(kX, kY, kW, kH, kClean);
  RestoreMessageWindow(&m_Window);
  EXPECT_EQ(Differences(g_pVsFront, expected), "");
}

// A window on the picture's edge, from a script: cut, never written past.
TEST_F(MessageWindowDrawTest, WindowPastThePictureIsCut) {
  m_Window.m_nX = 900;
  m_Window.m_nY = -50;
  m_Window.m_nW = 300;
  m_Window.m_nH = 120;
  MakeStill(&m_Window.m_Frame, "frame", 24, -10, 0, 300, 120, {kFrame});
  Picture expected = Snapshot(g_pVsFront);
  expected.Paint(945, -41, 256, 44, kScene);
  expected.Paint(900, -50, 300, 120, kScene);
  expected.Paint(890, -50, 300, 120, kFrame);
  DrawMessageWindow(&m_Window, 1, 3);
  EXPECT_EQ(Differences(g_pVsFront, expected), "");
}

}  // namespace
