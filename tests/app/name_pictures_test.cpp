// The name plate and the two text cells the core loads when it starts the
// game, before the logo.
#include <gtest/gtest.h>

#include "app/app_base.h"
#include "app/qel_base.h"
#include "graphics/image/bitmap_loaders.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/core_state.h"
#include "tests/app/app_test_fixture.h"
#include "tools/imgwrite/image_writer.h"

namespace {

// Plain builds a w-by-h picture of one opaque colour, four bytes B, G, R, A per pixel in row
// order; for example, Plain(2, 1) gives 8 bytes. Only the sizes are checked below, so the colour
// matters only in that every pixel is opaque.
imgw::Picture Plain(int w, int h) {
  imgw::Picture p;
  p.w = w;
  p.h = h;
  for (int i = 0; i < w * h; ++i) p.bgra.insert(p.bgra.end(), {0x10, 0x20, 0x30, 0xFF});
  return p;
}

TEST_F(AppTest, NamePlateAndCellAreLoadedOverTheFrontScreen) {
  // The plate is written as a 32-bit abm and the two cells as 24-bit bmps, one with the writer's
  // flag true and one false, so both settings of that flag must load to the sizes expected below.
  WriteFile("grp/namewnd1.abm", imgw::WriteAbm32(Plain(200, 40)));
  WriteFile("grp/namecell1.bmp", imgw::WriteBmp24(Plain(220, 48), true));
  WriteFile("grp/msgcell1.bmp", imgw::WriteBmp24(Plain(64, 32), false));
  // Init must succeed before StartUp, which is where the core picks these files up; the empty
  // Boxes shows that loading them raises no message box.
  ASSERT_EQ(g_App.Init(), 1);
  g_App.m_pQelBase->StartUp();
  EXPECT_TRUE(Platform().Boxes().empty());
  const CCoreState* core = CoreState();
  ASSERT_NE(core, nullptr);
  ASSERT_NE(core->m_pNameWnd, nullptr);
  ASSERT_TRUE(core->m_pNameWnd->pPicture);
  EXPECT_EQ(core->m_pNameWnd->pPicture->Width(), 200);
  EXPECT_EQ(core->m_pNameWnd->pPicture->Height(), 40);
  ASSERT_TRUE(core->m_pNameWnd->pTarget);
  // The plate draws onto the virtual screen's front bits, the very buffer g_pVsFrontBits points
  // to.
  EXPECT_EQ(core->m_pNameWnd->pTarget->m_pBits, g_pVsFrontBits);
  ASSERT_NE(core->m_pNameCell, nullptr);
  EXPECT_EQ(core->m_pNameCell->bLoaded, 1);
  ASSERT_TRUE(core->m_pNameCell->pPicture);
  EXPECT_EQ(core->m_pNameCell->pPicture->Width(), 220);
  EXPECT_EQ(core->m_pNameCell->pPicture->Height(), 48);
  // The message cell hangs off the QEL base itself, not off the core state like the name cell.
  const CellRecord* msgCell = g_App.m_pQelBase->m_pMsgCell;
  ASSERT_NE(msgCell, nullptr);
  EXPECT_EQ(msgCell->bLoaded, 1);
  EXPECT_EQ(msgCell->pPicture->Width(), 64);
}

// With no picture files at all, StartUp still creates the plate and both cell records; the plate
// has no picture, both cells keep bLoaded 0, and no box is shown.
TEST_F(AppTest, MissingNamePicturesAreNoError) {
  ASSERT_EQ(g_App.Init(), 1);
  g_App.m_pQelBase->StartUp();
  EXPECT_TRUE(Platform().Boxes().empty());
  const CCoreState* core = CoreState();
  ASSERT_NE(core, nullptr);
  ASSERT_NE(core->m_pNameWnd, nullptr);
  EXPECT_FALSE(core->m_pNameWnd->pPicture);
  ASSERT_NE(core->m_pNameCell, nullptr);
  EXPECT_EQ(core->m_pNameCell->bLoaded, 0);
  EXPECT_EQ(g_App.m_pQelBase->m_pMsgCell->bLoaded, 0);
}

}  // namespace
