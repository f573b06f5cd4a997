// The save and load screen: the slot rows read from the headers, the
// thumbnail shown on hover, a save with the comment typed in the dialog, a
// load from another page, a close over the screen, the entries that do
// nothing while the script has switched saving or loading off, the arrows,
// the input method's composition and a screen-mode change under the
// comment box.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/key_manager.h"
#include "graphics/screen/screen_mode.h"
#include "platform/files/file.h"
#include "platform/text/font.h"
#include "platform/text/sjis.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "scenario/script/script_file.h"
#include "scenario/saved/save_slots.h"
#include "scenario/saved/saved_file.h"
#include "scenario/commands/window_title.h"
#include "screens/save_mode.h"
#include "screens/save_slot_texts.h"
#include "tests/screens/screen_fixture.h"

namespace {

constexpr POINT kYes{428, 354};
constexpr Bgr kThumb{10, 200, 30};
constexpr Bgr kSaveBack{230, 240, 250}, kLoadBack{250, 200, 120};

POINT SlotRow(int row) { return POINT{571 + 208, 59 + 50 * row + 24}; }
POINT PageButton(int page) { return POINT{560 + 44 * page + 20, 32}; }
POINT Centre(int item) {
  const ControlRow& r = g_SaveItems[item];
  return POINT{r.x + r.w / 2, r.y + r.h / 2};
}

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
      WriteFile("grp/" + m + "_bk.bmp", SolidBmp(1024, 600, m == "save" ? kSaveBack : kLoadBack));
      WriteFile("grp/" + m + "_cp.abm", SolidAbm(600, 264, Bgr{40, 80, 160}));
      WriteFile("grp/" + m + "_yn.abm", SolidAbm(352, 360, Bgr{200, 160, 40}));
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
  void TearDown() override {
    SetScreenMode(m_hWnd, 0);
    ScreenTest::TearDown();
  }
  // The text and the client rectangle of the box with the focus; "(no box)"
  // when the focus is not in one.
  std::string FocusedBox(RECT* where = nullptr) {
    const HWND focus = Platform().GetFocus();
    const auto box = Platform().TextEntryOf(focus);
    if (!box) return "(no box)";
    if (where) {
      Platform().GetWindowRect(focus, where);
      POINT a{where->left, where->top}, b{where->right, where->bottom};
      Platform().ScreenToClient(m_hWnd, &a);
      Platform().ScreenToClient(m_hWnd, &b);
      *where = RECT{a.x, a.y, b.x, b.y};
    }
    return plat::SjisToUtf8(box->Text());
  }
};

TEST_F(SaveModeTest, RowsShowTheLabelTheDateAndTheHeaderTexts) {
  WriteSlot(0, "Caption", "first");
  WriteSlot(99, "C99", std::string(40, 'x'));  // no terminator in its field: cut at 31
  WriteSlot(kQuickSlot, "Q", "quick");
  WriteSlot(3, "lead\x82", "half\x82");  // texts ending in half a character
  WriteFile("save/" + SlotFileName(5, false), std::string("\x01\0\0\0short", 9));  // no whole header
  // No mark of a slot in use: empty, as a load finds them.
  const std::string unmarked[] = {"", std::string(3, '\x01'), std::string(5, '\0'), "short"};
  for (size_t i = 0; i < std::size(unmarked); ++i) WriteFile("save/" + SlotFileName(int(10 + i), false), unmarked[i]);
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
  EXPECT_EQ(ReadSlotText(3).caption, "lead");
  EXPECT_EQ(ReadSlotText(3).comment, "half");
  const SlotText empty = ReadSlotText(1);
  EXPECT_EQ(empty.line, "No.02 ----/--/-- --:--");
  EXPECT_FALSE(empty.used);
  const SlotText damaged = ReadSlotText(5);
  EXPECT_TRUE(damaged.used);
  EXPECT_EQ(damaged.line.substr(0, 16), "No.06 " + today);
  EXPECT_EQ(damaged.comment, "");
  for (size_t i = 0; i < std::size(unmarked); ++i) {
    SCOPED_TRACE(i);
    const SlotText none = ReadSlotText(int(10 + i));
    EXPECT_FALSE(none.used);
    EXPECT_EQ(none.line, "No." + std::to_string(11 + i) + " ----/--/-- --:--");
  }
}

// A thumbnail shows pixel for pixel, its top row first; one of the wrong
// size shows blank, not the rest of the one before.
TEST_F(SaveModeTest, HoverShowsTheThumbnailOfExactlyItsSize) {
  WriteSlot(0, "a", "a");
  WriteSlot(1, "b", "b");
  const auto pattern = [](int x, int y) { return Bgr{uint8_t(x), uint8_t(y), uint8_t(100 + x / 256 + 2 * (y / 256))}; };
  std::vector<uint8_t> pixels(512 * 300 * 4);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 512; ++x) {
      const Bgr c = pattern(x, y);
      uint8_t* p = &pixels[(size_t(y) * 512 + size_t(x)) * 4];
      p[0] = c.b, p[1] = c.g, p[2] = c.r;
    }
  WriteFile("save/" + SlotFileName(0, true), pixels);
  pixels.resize(pixels.size() / 2);
  WriteFile("save/" + SlotFileName(1, true), pixels);
  const POINT samples[] = {{0, 0}, {511, 0}, {0, 299}, {511, 299}, {256, 150}, {300, 7}, {5, 270}};
  std::vector<std::string> wrong;
  Bgr second;
  Platform().At(Platform().Now() + 100, [this] { MoveTo(SlotRow(0).x, SlotRow(0).y); });
  Platform().At(Platform().Now() + 300, [&] {
    for (const POINT& at : samples)
      if (!(Front(13 + at.x, 91 + at.y) == pattern(at.x, at.y)))
        wrong.push_back(std::to_string(at.x) + "," + std::to_string(at.y));
  });
  Platform().At(Platform().Now() + 400, [this] { MoveTo(SlotRow(1).x, SlotRow(1).y); });
  Platform().At(Platform().Now() + 600, [&] { second = Front(13 + 256, 91 + 250); });
  KeyAt(Platform().Now() + 700, kDikSpace);
  m_pCore->RunSaveMode();
  EXPECT_TRUE(wrong.empty()) << wrong.front();
  EXPECT_EQ(second, kSaveBack);
}

// A save a kill cut short between the renames of its thumbnail and its slot
// is put back whole once the load screen opens: the hovered row shows the old
// thumbnail beside the old slot, and nothing of the cut write is left.
TEST_F(SaveModeTest, TheLoadScreenPutsBackAPairAKillCutShort) {
  WriteSlot(0, "old", "old");
  const std::vector<uint8_t> oldPixels(512 * 300 * 4, 7), newPixels(512 * 300 * 4, 200);
  WriteFile("save/" + SlotFileName(0, true), oldPixels);
  std::vector<uint8_t> newSlot(200, 0);
  newSlot[0] = 1;
  plat::SetWriteStepProbe([](size_t step) { return step == 2 ? plat::WriteStep::kStop : plat::WriteStep::kGoOn; });
  const std::string thumbnail = SavedFilePath(SlotFileName(0, true).c_str());
  const std::string slot = SavedFilePath(SlotFileName(0, false).c_str());
  EXPECT_FALSE(plat::WriteFilesAtomic(
      {{thumbnail, newPixels.data(), newPixels.size()}, {slot, newSlot.data(), newSlot.size()}}));
  plat::SetWriteStepProbe(nullptr);
  ASSERT_EQ(ReadFile("save/" + SlotFileName(0, true)), newPixels);  // as the kill left it
  Bgr shown{};
  std::vector<std::string> left{"(not looked at)"};
  Platform().At(Platform().Now() + 100, [&] {
    left = plat::FindFiles(PathOf("save"), "*.tmp-*");
    MoveTo(SlotRow(0).x, SlotRow(0).y);
  });
  Platform().At(Platform().Now() + 300, [&] { shown = Front(13 + 256, 91 + 150); });
  KeyAt(Platform().Now() + 400, kDikSpace);
  m_pCore->m_bLoadEnabled = 1;
  m_pCore->RunLoadMode();
  EXPECT_EQ(left, std::vector<std::string>{});
  EXPECT_EQ(shown, (Bgr{7, 7, 7}));
  EXPECT_EQ(ReadFile("save/" + SlotFileName(0, true)), oldPixels);
  EXPECT_EQ(ReadSlotText(0).caption, "old");
}

// Of two saves within one second the later one is the newest, whatever
// their order of slots.
TEST_F(SaveModeTest, TheNewestSlotIsTheLaterWriteWithinOneSecond) {
  for (int index : {1, 2, 3}) WriteSlot(index, "c", "c");
  const time_t second = time(nullptr) - 100;
  const auto stamp = [&](int index, long nanoseconds) {
    const timespec times[2] = {{second, nanoseconds}, {second, nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, PathOf("save/" + SlotFileName(index, false)).c_str(), times, 0), 0);
  };
  stamp(1, 200000000);
  stamp(2, 700000000);
  stamp(3, 400000000);
  EXPECT_EQ(FindNewestSlot(), 2);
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

// The box never holds more than the 31 bytes a comment keeps: a longer
// caption proposed is cut on a character boundary by the screen.
TEST_F(SaveModeTest, TheCommentBoxCutsALongProposalOnACharacterBoundary) {
  std::string caption = "a", kept;
  for (int i = 0; i < 20; ++i) caption += "日";
  std::strcpy(g_szCaption, plat::Utf8ToSjis(caption).c_str());  // 41 bytes
  kept = caption.substr(0, 1 + 15 * 3);                          // 31 bytes
  std::string shown;
  ClickAt(Platform().Now() + 100, SlotRow(2).x, SlotRow(2).y);
  Platform().At(Platform().Now() + 400, [&] { shown = FocusedBox(); });
  ClickAt(Platform().Now() + 600, kYes.x, kYes.y);
  KeyAt(Platform().Now() + 1200, kDikSpace);
  EXPECT_EQ(m_pCore->RunSaveMode(), 1);
  EXPECT_EQ(shown, kept);
  EXPECT_EQ(ReadSlotText(2).comment, plat::Utf8ToSjis(kept));
}

// Tab moves the focus between the comment and the screen; Return in the
// comment gives the focus to the screen without saving, and Return with the
// cursor on yes saves.
TEST_F(SaveModeTest, TabAndReturnInTheQuestionMoveTheFocusAndReturnOnYesSaves) {
  constexpr uint8_t kDikTab = 0x0F;
  // A stroke as the window delivers it: the key's state and its message to
  // the window with the focus.
  auto stroke = [this](uint32_t at, uint8_t vk, uint8_t dik) {
    Platform().At(at, [this, vk, dik] {
      Platform().SetKey(dik, true);
      Platform().KeyDown(vk, dik);
    });
    Platform().At(at + 40, [this, vk, dik] {
      Platform().SetKey(dik, false);
      Platform().KeyUp(vk, dik);
    });
  };
  HWND focus[4] = {};
  bool usedEarly = true;
  const uint32_t t0 = Platform().Now();
  ClickAt(t0 + 100, SlotRow(2).x, SlotRow(2).y);
  Platform().At(t0 + 400, [&] { focus[0] = Platform().GetFocus(); });
  stroke(t0 + 450, VK_TAB, kDikTab);
  Platform().At(t0 + 550, [&] { focus[1] = Platform().GetFocus(); });
  stroke(t0 + 600, VK_TAB, kDikTab);
  Platform().At(t0 + 700, [&] { focus[2] = Platform().GetFocus(); });
  stroke(t0 + 750, VK_RETURN, kDikReturn);
  Platform().At(t0 + 900, [&] {
    focus[3] = Platform().GetFocus();
    usedEarly = ReadSlotText(2).used;
  });
  Platform().At(t0 + 950, [this] { MoveTo(kYes.x, kYes.y); });
  stroke(t0 + 1050, VK_RETURN, kDikReturn);
  KeyAt(t0 + 1600, kDikSpace);
  EXPECT_EQ(m_pCore->RunSaveMode(), 1);
  ASSERT_NE(focus[0], nullptr);
  EXPECT_NE(focus[0], m_hWnd);  // the comment box
  EXPECT_EQ(focus[1], m_hWnd);
  EXPECT_EQ(focus[2], focus[0]);
  EXPECT_EQ(focus[3], m_hWnd);
  EXPECT_FALSE(usedEarly);
  EXPECT_TRUE(ReadSlotText(2).used);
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
  WriteFile("grp/end_yn.abm", SolidAbm(352, 360, Bgr{10, 10, 10}));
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

// Z and X at a page prompt, and float 1 and 2, open their screens only
// while the script lets the game save or load.
TEST_F(SaveModeTest, EveryEntryDoesNothingWhileTheScriptSwitchedItOff) {
  struct Case {
    const char* name;
    const char* tail;
    uint8_t key;
    Bgr screen;
  };
  const Case cases[] = {
      {"Z", "頁。\n\n", kDikZ, kSaveBack},
      {"X", "頁。\n\n", kDikX, kLoadBack},
      {"float 1", "float(1)\npause\n", 0, kSaveBack},
      {"float 2", "float(2)\npause\n", 0, kLoadBack},
  };
  for (const Case& c : cases) {
    for (const bool enabled : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (enabled ? " enabled" : " disabled"));
      // The switches act in text mode 0 only.
      const std::string body = std::string(enabled ? "mode(0)\nsaveenable\nloadenable\n" : "mode(0)\nsavedisable\nloaddisable\n") +
                               kMessageWindowScript + c.tail;
      WriteStartScript(body);
      ASSERT_EQ(LoadScript("START"), 1);
      MsgSystemReset();
      if (c.key) {
        ASSERT_TRUE(RunGame(3000, [] { return g_nPending == PND_FPROMPT; }));
        KeyAt(Platform().Now() + 50, c.key);
      }
      Watch({POINT{5, 5}});
      KeyAt(Platform().Now() + 600, kDikSpace);  // leaves a screen that opened
      RunGame(1000);
      bool seen = false;
      for (const SampleRow& row : m_Samples) seen = seen || row.at[0] == c.screen;
      EXPECT_EQ(seen, enabled);
      EXPECT_EQ(m_pCore->m_bModeRunning, 0);
    }
  }
}

TEST_F(SaveModeTest, ArrowsPutTheCursorOnTheNextItem) {
  constexpr int kStays = -1, kNothing = -2;
  struct Case {
    int mode, from;
    uint8_t key;
    int to;
  };
  const Case cases[] = {
      {0, kNothing, kDikDown, 0}, {0, kNothing, kDikLeft, 0}, {0, 0, kDikUp, 10},  {0, 4, kDikDown, 5},
      {0, 9, kDikDown, 20},       {0, 9, kDikUp, 8},          {0, 3, kDikLeft, kStays}, {0, 3, kDikRight, kStays},
      {0, 10, kDikLeft, kStays},  {0, 10, kDikRight, 11},     {0, 15, kDikLeft, 14}, {0, 19, kDikRight, kStays},
      {0, 12, kDikDown, 0},       {0, 12, kDikUp, kStays},    {0, 20, kDikUp, 9},    {0, 20, kDikDown, kStays},
      {1, 3, kDikLeft, 23},       {1, 23, kDikUp, 10},        {1, 23, kDikRight, 0}, {1, 23, kDikDown, kStays},
  };
  for (int mode = 0; mode < 2; ++mode) {
    std::vector<std::pair<const Case*, POINT>> seen;
    seen.reserve(std::size(cases));
    uint32_t at = Platform().Now() + 100;
    for (const Case& c : cases) {
      if (c.mode != mode) continue;
      const POINT from = c.from == kNothing ? POINT{300, 560} : Centre(c.from);
      Platform().At(at, [this, from] { MoveTo(from.x, from.y); });
      KeyAt(at + 100, c.key);
      seen.emplace_back(&c, POINT{});
      Platform().At(at + 300, [&seen, i = seen.size() - 1] { GetCursorGamePos(&seen[i].second); });
      at += 400;
    }
    KeyAt(at, kDikSpace);
    mode == 0 ? m_pCore->RunSaveMode() : m_pCore->RunLoadMode();
    for (const auto& [c, pt] : seen) {
      SCOPED_TRACE(testing::Message() << "mode " << c->mode << " from " << c->from << " key " << int(c->key));
      const POINT want = c->to == kStays ? Centre(c->from) : Centre(c->to);
      EXPECT_EQ(pt.x, want.x);
      EXPECT_EQ(pt.y, want.y);
    }
  }
}

// While the input method composes, neither a click on yes nor cancel acts;
// the committed text is then saved.
TEST_F(SaveModeTest, AComposingInputMethodHoldsTheDialog) {
  bool composing = false, usedWhileComposing = true;
  std::string boxAfter;
  ClickAt(Platform().Now() + 100, SlotRow(3).x, SlotRow(3).y);
  Platform().At(Platform().Now() + 400, [&] { composing = Platform().Compose(u8"か"); });
  ClickAt(Platform().Now() + 500, kYes.x, kYes.y);
  ClickAt(Platform().Now() + 650, kYes.x, kYes.y, 1);  // cancel
  Platform().At(Platform().Now() + 800, [&] {
    usedWhileComposing = ReadSlotText(3).used;
    boxAfter = FocusedBox();
  });
  Platform().At(Platform().Now() + 850, [this] { Platform().Commit(u8"蚊"); });
  ClickAt(Platform().Now() + 950, kYes.x, kYes.y);
  KeyAt(Platform().Now() + 1500, kDikSpace);
  EXPECT_EQ(m_pCore->RunSaveMode(), 1);
  ASSERT_TRUE(composing);
  EXPECT_FALSE(usedWhileComposing);
  EXPECT_NE(boxAfter, "(no box)");
  EXPECT_EQ(Screen().m_nResult, 4);
  EXPECT_EQ(ReadSlotText(3).comment, Sjis(u8"蚊"));
}

// The box of each mode is made at the size it is shown at, so its face is of
// the height of the row it lies over: in the stretched mode, the row of the
// picture stretched to the screen.
TEST_F(SaveModeTest, EachModesCommentBoxHasTheFaceOfItsShownHeight) {
  for (const int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    SetScreenMode(m_hWnd, mode);
    ASSERT_EQ(g_nScreenMode, mode);
    RECT box{};
    int face = 0;
    ClickAt(Platform().Now() + 100, SlotRow(0).x, SlotRow(0).y);
    Platform().At(Platform().Now() + 400, [&] {
      FocusedBox(&box);
      const LRESULT font = Platform().SendMessage(Platform().GetFocus(), WM_GETFONT, 0, 0);
      if (font) face = reinterpret_cast<const plat::Font*>(font)->Metrics().height;
    });
    ClickAt(Platform().Now() + 600, 596, kYes.y);
    KeyAt(Platform().Now() + 1000, kDikSpace);
    m_pCore->RunSaveMode();
    const int height = box.bottom - box.top;
    EXPECT_EQ(height, mode == 1 ? 20 * CurrentPictureArea().height / 600 : 20);
    EXPECT_EQ(face, height - 4);
    SetScreenMode(m_hWnd, 0);
  }
}

// The quit question over the save question hides the comment box; answered
// no, the box comes back with its text, its caret and its selection.
TEST_F(SaveModeTest, TheCommentKeepsItsCaretAndSelectionUnderTheQuitQuestion) {
  WriteFile("grp/end_yn.abm", SolidAbm(352, 360, Bgr{10, 10, 10}));
  std::strcpy(g_szCaption, "Chapter");  // proposed, selected whole, and replaced
  const struct Case {
    const char* what;
    WPARAM start;
    LPARAM end;  // selected before the question; equal: the caret alone
    const char8_t* saved;
  } cases[] = {
      {"caret at the end", 4, 4, u8"あいう"},
      {"caret inside", 2, 2, u8"あうい"},
      {"selection", 2, 4, u8"あう"},
  };
  int slot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string hidden;
    ClickAt(Platform().Now() + 100, SlotRow(slot).x, SlotRow(slot).y);
    Platform().At(Platform().Now() + 400, [this] { Platform().Commit(u8"あい"); });
    Platform().At(Platform().Now() + 420, [&] { Platform().SendMessage(Platform().GetFocus(), EM_SETSEL, c.start, c.end); });
    Platform().At(Platform().Now() + 450, [this] { Platform().PostMessage(m_hWnd, WM_CLOSE, 0, 0); });
    Platform().At(Platform().Now() + 700, [&] { hidden = FocusedBox(); });
    ClickAt(Platform().Now() + 750, 596, kYes.y);
    Platform().At(Platform().Now() + 1000, [this] { Platform().Commit(u8"う"); });
    ClickAt(Platform().Now() + 1100, kYes.x, kYes.y);
    KeyAt(Platform().Now() + 1700, kDikSpace);
    EXPECT_EQ(m_pCore->RunSaveMode(), 1);
    EXPECT_EQ(hidden, "(no box)");
    EXPECT_EQ(ReadSlotText(slot).comment, Sjis(c.saved));
    ++slot;
  }
}

// A screen-mode change while the comment box is open: the typed text goes to
// the box of the new mode, which lies over the comment row of the picture,
// and is what the save takes.
TEST_F(SaveModeTest, TheCommentMovesWithTheScreenMode) {
  const int changes[][2] = {{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 1}, {2, 0}};
  int slot = 0;
  for (const auto& [from, to] : changes) {
    SCOPED_TRACE(testing::Message() << from << " to " << to);
    SetScreenMode(m_hWnd, from);
    ASSERT_EQ(g_nScreenMode, from);
    std::string text;
    RECT box{}, want{};
    ClickAt(Platform().Now() + 100, SlotRow(slot).x, SlotRow(slot).y);
    Platform().At(Platform().Now() + 400, [this] { Platform().Commit(u8"harbour"); });
    Platform().At(Platform().Now() + 500, [this, to = to] { SetScreenMode(m_hWnd, to); });
    Platform().At(Platform().Now() + 900, [&] {
      text = FocusedBox(&box);
      const PictureArea area = CurrentPictureArea();
      const POINT a = PictureToClient(area, POINT{394, 288}), b = PictureToClient(area, POINT{394 + 236, 288 + 20});
      want = RECT{a.x, a.y, b.x, b.y};
    });
    ClickAt(Platform().Now() + 1000, kYes.x, kYes.y);
    KeyAt(Platform().Now() + 1600, kDikSpace);
    m_pCore->RunSaveMode();
    EXPECT_EQ(g_nScreenMode, to);
    EXPECT_EQ(text, "harbour");
    EXPECT_EQ(box.left, want.left);
    EXPECT_EQ(box.top, want.top);
    EXPECT_EQ(box.right, want.right);
    EXPECT_EQ(box.bottom, want.bottom);
    EXPECT_EQ(ReadSlotText(slot).comment, "harbour");
    SetScreenMode(m_hWnd, 0);
    ++slot;
  }
}

}  // namespace
