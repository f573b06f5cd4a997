// The save and load screen: the slot rows read from the headers, the
// thumbnail shown on hover, a save with the comment typed in the dialog, a
// load from another page, and a close over the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/key_manager.h"
#include "platform/file.h"
#include "scenario/saved/save_slots.h"
#include "scenario/saved/saved_file.h"
#include "scenario/commands/window_title.h"
#include "screens/save_mode.h"
#include "screens/save_slot_texts.h"
#include "tests/screens/screen_fixture.h"

namespace {

constexpr POINT kYes{428, 354};
constexpr Bgr kThumb{10, 200, 30};

POINT SlotRow(int row) { return POINT{571 + 208, 59 + 50 * row + 24}; }
POINT PageButton(int page) { return POINT{560 + 44 * page + 20, 32}; }

std::string Today() {
  const std::string probe = SavedFilePath("probe.dat");
  plat::WriteFileAtomic(probe, "x", 1);
  plat::LocalTime t{};
  plat::LastWriteTime(probe, &t);
  plat::RemoveFile(probe);
  char text[16];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", t.year, t.month, t.day);
  return text;
}

class SaveModeTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    for (const char* mode : {"save", "load"}) {
      const std::string m(mode);
      WriteFile("grp/" + m + "_bk.bmp", imgw::WriteBmp24(Solid(1024, 600, Bgr{230, 240, 250}), false));
      WriteFile("grp/" + m + "_cp.abm", imgw::WriteAbm32(Solid(600, 264, Bgr{40, 80, 160})));
      WriteFile("grp/" + m + "_yn.abm", imgw::WriteAbm32(Solid(352, 360, Bgr{200, 160, 40})));
    }
    m_pCore->m_bSaveEnabled = m_pCore->m_bLoadEnabled = 1;
  }
  // A slot file with its header: in use, the caption and the comment.
  void WriteSlot(int index, const std::string& caption, const std::string& comment) {
    std::vector<uint8_t> file(200, 0);
    file[0] = 1;
    std::memcpy(&file[16], caption.data(), caption.size());
    std::memcpy(&file[80], comment.data(), comment.size());
    WriteFile("save/" + SlotFileName(index, false), file);
  }
  CSaveMode& Screen() { return m_pCore->m_SaveMode; }
};

TEST_F(SaveModeTest, RowsShowTheLabelTheDateAndTheHeaderTexts) {
  WriteSlot(0, "Caption", "first");
  WriteSlot(99, "C99", std::string(40, 'x'));  // no terminator in its field: cut at 31
  WriteSlot(kQuickSlot, "Q", "quick");
  WriteFile("save/" + SlotFileName(5, false), std::string("short"));  // no whole header
  const std::string today = Today();
  const SlotText used = ReadSlotText(0);
  EXPECT_EQ(used.line.substr(0, 16), "No.01 " + today);
  EXPECT_EQ(used.line.size(), 22u);
  EXPECT_EQ(used.caption, "Caption");
  EXPECT_EQ(used.comment, "first");
  EXPECT_TRUE(used.used);
  EXPECT_EQ(ReadSlotText(99).line.substr(0, 6), "No.00 ");
  EXPECT_EQ(ReadSlotText(99).comment, std::string(31, 'x'));
  EXPECT_EQ(ReadSlotText(kQuickSlot).line.substr(0, 7), "QSave: ");
  EXPECT_EQ(ReadSlotText(kQuickSlot).comment, "quick");
  const SlotText empty = ReadSlotText(1);
  EXPECT_EQ(empty.line, "No.02 ----/--/-- --:--");
  EXPECT_FALSE(empty.used);
  const SlotText damaged = ReadSlotText(5);
  EXPECT_TRUE(damaged.used);
  EXPECT_EQ(damaged.line.substr(0, 16), "No.06 " + today);
  EXPECT_EQ(damaged.comment, "");
}

// A thumbnail of the wrong size shows blank, not the rest of the one before.
TEST_F(SaveModeTest, HoverShowsTheThumbnailOfExactlyItsSize) {
  WriteSlot(0, "a", "a");
  WriteSlot(1, "b", "b");
  std::vector<uint8_t> pixels(512 * 300 * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = kThumb.b, pixels[i + 1] = kThumb.g, pixels[i + 2] = kThumb.r;
  WriteFile("save/" + SlotFileName(0, true), pixels);
  pixels.resize(pixels.size() / 2);
  WriteFile("save/" + SlotFileName(1, true), pixels);
  Bgr first, second;
  Platform().At(Platform().Now() + 100, [this] { MoveTo(SlotRow(0).x, SlotRow(0).y); });
  Platform().At(Platform().Now() + 300, [&] { first = Front(13 + 256, 91 + 250); });
  Platform().At(Platform().Now() + 400, [this] { MoveTo(SlotRow(1).x, SlotRow(1).y); });
  Platform().At(Platform().Now() + 600, [&] { second = Front(13 + 256, 91 + 250); });
  KeyAt(Platform().Now() + 700, kDikSpace);
  m_pCore->RunSaveMode();
  EXPECT_EQ(first, kThumb);
  EXPECT_EQ(second, (Bgr{230, 240, 250}));
}

// The dialog proposes the game's caption; the comment typed replaces it.
// A second save into the used slot proposes the stored comment.
TEST_F(SaveModeTest, ASaveTakesTheTypedCommentAndKeepsTheScreenOpen) {
  std::strcpy(g_szCaption, "Chapter");
  std::string proposed[2];
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ClickAt(Platform().Now() + 100, SlotRow(2).x, SlotRow(2).y);
    Platform().At(Platform().Now() + 400, [&, round] {
      const auto box = Platform().TextEntryOf(Platform().GetFocus());
      proposed[round] = box ? box->Text() : "(no box)";
    });
    Platform().At(Platform().Now() + 410, [&, round] {
      if (round == 0) Platform().Commit(u8"lamp room");
    });
    ClickAt(Platform().Now() + 600, kYes.x, kYes.y);
    KeyAt(Platform().Now() + 1200, kDikSpace);
    EXPECT_EQ(m_pCore->RunSaveMode(), 1);
    EXPECT_EQ(Screen().m_nResult, 3);
    const SlotText text = ReadSlotText(2);
    EXPECT_TRUE(text.used);
    EXPECT_EQ(text.caption, "Chapter");
    EXPECT_EQ(text.comment, "lamp room");
    EXPECT_EQ(ReadFile("save/" + SlotFileName(2, true)).size(), 512u * 300 * 4);
  }
  EXPECT_EQ(proposed[0], "Chapter");
  EXPECT_EQ(proposed[1], "lamp room");
  EXPECT_EQ(FindNewestSlot(), 2);
}

TEST_F(SaveModeTest, ALoadFromTheSecondPageEndsTheScreen) {
  ASSERT_EQ(SaveGame(15, nullptr, 0, 0), 1);
  const uint32_t t0 = Platform().Now();
  WriteSlot(0, "a", "a");  // the newest: the screen opens on the first page
  ClickAt(Platform().Now() + 100, PageButton(1).x, PageButton(1).y);
  ClickAt(Platform().Now() + 400, SlotRow(5).x, SlotRow(5).y);
  ClickAt(Platform().Now() + 700, kYes.x, kYes.y);
  KeyAt(Platform().Now() + 2000, kDikSpace);  // not reached: the load ends the screen
  m_pCore->m_bLoadEnabled = 1;
  EXPECT_EQ(m_pCore->RunLoadMode(), 1);
  EXPECT_EQ(Screen().m_nResult, 16);
  EXPECT_LT(Platform().Now(), t0 + 2000);
}

TEST_F(SaveModeTest, ACloseOverTheScreenAsksAndEndsItOnlyWhenConfirmed) {
  WriteFile("grp/end_yn.abm", imgw::WriteAbm32(Solid(352, 360, Bgr{10, 10, 10})));
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm);
    Platform().At(Platform().Now() + 100, [this] { Platform().PostMessage(m_hWnd, WM_CLOSE, 0, 0); });
    ClickAt(Platform().Now() + 500, confirm ? kYes.x : 596, kYes.y);
    KeyAt(Platform().Now() + 1500, kDikSpace);
    m_pCore->RunSaveMode();
    EXPECT_EQ(Screen().m_nResult, confirm ? -1 : 0);
    EXPECT_EQ(g_App.m_nState >= 3, confirm);  // closing, or the window gone
  }
}

}  // namespace
