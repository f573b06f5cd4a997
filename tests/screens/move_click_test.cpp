// A move and a click that come in one pump, as xdotool's "mousemove X Y
// click 1" or a quick tap right after a move deliver them: every screen that
// hovers takes the click at the new place, not at the one its last pass saw.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "scenario/core_calls.h"
#include "scenario/saved/settings.h"
#include "scenario/script/script_context.h"
#include "scenario/script/var_value.h"
#include "screens/bgm_mode.h"
#include "screens/msg_mode.h"
#include "screens/save_mode.h"
#include "screens/save_slot_texts.h"
#include "tests/screens/gallery_fixture.h"

namespace {

POINT Centre(const ControlRow& r) { return POINT{r.x + r.w / 2, r.y + r.h / 2}; }

struct Case {
  const char* name;
  std::vector<POINT> taps;  // each a move from where the cursor rests and a click, 300 ms apart
  // Writes the screen's files, runs it and tells what the taps picked.
  std::function<int(class MoveClickTest&)> run;
  int picked;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class MoveClickTest : public GalleryTest, public testing::WithParamInterface<Case> {
 public:
  int YesNo() {
    WriteFile("grp/title_yn.abm", SolidAbm(352, 360, Bgr{200, 160, 40}));
    return m_pCore->RunMsgBox(MSGBOX_BACKTITLE);
  }
  int SaveSlot() {
    WriteFile("grp/save_bk.bmp", SolidBmp(1024, 600, Bgr{230, 240, 250}));
    WriteFile("grp/save_cp.abm", SolidAbm(600, 264, Bgr{40, 80, 160}));
    WriteFile("grp/save_yn.abm", SolidAbm(352, 360, Bgr{200, 160, 40}));
    m_pCore->m_bSaveEnabled = 1;
    m_pCore->RunSaveMode();
    for (int slot = 0; slot < 10; ++slot)
      if (ReadSlotText(slot).used) return slot;
    return -1;
  }
  int TextSpeed() {
    for (const char* name : {"grp/cfm_bk0.bmp", "grp/cfm_bk1.bmp"})
      WriteFile(name, SolidBmp(1024, 600, Bgr{230, 240, 250}));
    WriteFile("grp/cfm_cp.abm", SolidAbm(256, 376, Bgr{40, 80, 160}));
    m_pCore->RunConfigMode();
    return g_nTextSpeed;
  }
  int PlayMode() {
    WriteFile("grp/bgmm_bk.bmp", SolidBmp(1024, 600, Bgr{40, 30, 20}));
    WriteFile("grp/bgmm_cp.abm", SolidAbm(568, 144, Bgr{0, 0, 200}));
    WriteFile("grp/bgmm000.abm", SolidAbm(480, 768, Bgr{0, 200, 0}));
    m_pCore->RunBGMMode();
    return m_pCore->m_BGMMode.m_nPlayMode;
  }
  int Album() {
    for (int album : {0, 1}) {
      WriteAlbum("cgm", album, 1);
      WriteFile("cglist0" + std::to_string(album) + ".dat", albums::PictureList("p 1\n"));
    }
    m_pCore->RunCGMode();
    return m_pCore->m_CGMode.m_nList;
  }
  int Scene() {
    WriteAlbum("hm", 0, 1);
    WriteFile("hmlist00.dat", albums::SceneList("s0 100\ns1 101\n"));
    Unlock("s0");
    Unlock("s1");
    m_pCore->RunHMode();
    CVarNode* reg = g_ScriptRoot.m_pVars;
    return reg && reg->m_nType == VT_INT ? VarInt(reg) : -1;
  }

 protected:
  void SetUp() override {
    GalleryTest::SetUp();
    ApplyConfig(g_DefaultConfig);
    g_bSoundOn = 0;
  }
  void TearDown() override {
    ApplyConfig(g_DefaultConfig);
    GalleryTest::TearDown();
  }
};

TEST_P(MoveClickTest, TheClickTakesTheItemWhereTheCursorNowIs) {
  const Case& c = GetParam();
  // Once the screen has faded in and rests: a tap during the fade is read
  // only after the pass that follows it has seen the cursor.
  uint32_t at = Platform().Now() + 1000;
  for (const POINT& p : c.taps) {
    MoveTapAt(at, p.x, p.y);
    at += 300;
  }
  KeyAt(at, kDikSpace);  // leaves a screen the taps did not end
  // A tap taken at the old place may leave the save question open, where
  // Space does not end it: the screens end at a deadline all the same.
  Platform().At(at + 2000, [this] {
    for (IProgMode* screen : std::initializer_list<IProgMode*>{&m_pCore->m_MsgMode, &m_pCore->m_SaveMode,
                                                               &m_pCore->m_ConfigMode, &m_pCore->m_BGMMode,
                                                               &m_pCore->m_CGMode, &m_pCore->m_HMode})
      screen->m_bRunning = 0;
  });
  EXPECT_EQ(c.run(*this), c.picked);
}

const POINT kSlotRow2{571 + 208, 59 + 50 * 2 + 24};
const ControlRow& kSaveQuestionYes = g_SaveItems[24 + 1];
const POINT kTextSpeed0{257, 294};
const POINT kSecondTab{96, 99 + 58}, kSecondCell{202 + 215 + 20, 80 + 80};

INSTANTIATE_TEST_SUITE_P(
    EveryScreenThatHovers, MoveClickTest,
    testing::Values(Case{"YesNoBox", {Centre(g_YesNoButtons[1])}, &MoveClickTest::YesNo, 1},
                    Case{"SaveRowAndItsQuestion", {kSlotRow2, Centre(kSaveQuestionYes)}, &MoveClickTest::SaveSlot, 2},
                    Case{"SettingsRadioButton", {kTextSpeed0}, &MoveClickTest::TextSpeed, 0},
                    Case{"MusicRoomSwitch", {Centre(g_BgmButtons[CBGMMode::kRepeat])}, &MoveClickTest::PlayMode,
                         CBGMMode::kRepeatPlay},
                    Case{"PictureGalleryTab", {kSecondTab}, &MoveClickTest::Album, 1},
                    Case{"SceneGalleryCell", {kSecondCell}, &MoveClickTest::Scene, 101}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
