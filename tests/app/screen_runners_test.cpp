// The core's side of the modal screens: the runners and the menu while a
// screen or the yes/no box runs, closing the window over a screen, and the
// return to the title.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "frame/menu.h"
#include "frame/win_hook_list.h"
#include "frame/window.h"
#include "platform/text/sjis.h"
#include "scenario/backlog/backlog.h"
#include "scenario/backlog/backlog_list.h"
#include "scenario/backlog/backlog_page.h"
#include "scenario/core_calls.h"
#include "scenario/saved/global_vars.h"
#include "scenario/message/message_input_parts.h"
#include "scenario/window/message_window.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "scenario/message/wait_buttons.h"
#include "scenario/scene/sprite_table.h"
#include "graphics/picture/colour_filters.h"
#include "scenario/script/script_context.h"
#include "scenario/script/script_file.h"
#include "scenario/script/script_position.h"
#include "scenario/sound/play_by_kind.h"
#include "sound/sound.h"
#include "sound/sound_levels.h"
#include "tests/screens/screen_fixture.h"

namespace {

// Adds to the screen fixture the end screen's background, written for every test, and helpers that
// read the menu items and the window's hook count through the headless platform.
class RunnerTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    WriteFile("grp/endm_bk.bmp", SolidBmp(1024, 600, Bgr{230, 240, 250}));
  }
  // Only tests that want the game's own yes/no box write this picture; without it the question
  // goes to the system box, which ExpectBox answers.
  void WriteQuitPicture() { WriteFile("grp/end_yn.abm", SolidAbm(352, 360, Bgr{200, 160, 40})); }
  bool Enabled(uint32_t id) { return Platform().IsMenuItemEnabled(m_hWnd, id); }
  // Each runner must leave the hook count where it found it, so a runner that adds a hook has to
  // remove it on every way out.
  int Hooks() { return g_App.m_pWindow->Hooks().Count(); }
  // The menu and the busy mark as seen at `at`.
  struct MenuState {
    bool title = false, quit = false;
    // busy starts at -1 so a snapshot that never fired is told apart from a real 0 or 1.
    int busy = -1;
  };
  // The snapshot is scheduled on the platform's virtual clock, so it is taken while a runner is
  // blocked in its own loop; out must outlive that run.
  void SeeMenuAt(uint32_t at, MenuState* out) {
    Platform().At(at, [this, out] {
      *out = MenuState{Enabled(IDM_BACK_TO_TITLE), Enabled(IDM_QUIT), m_pCore->m_bModeRunning};
    });
  }
};

// Each case runs one runner that cannot open (switched off, or its screens, lists or pictures
// missing) and then checks that it cleared the busy mark, re-enabled the title item and left the
// hook count unchanged; only the enabled save returns 1, and the music room reports -1 through
// m_nResult.
TEST_F(RunnerTest, EveryRunnerMarksTheGameBusyAndGivesTheMenuBack) {
  const int hooks = Hooks();
  struct Case {
    const char* name;
    std::function<int()> run;
    int result;
  } cases[] = {
      {"save, disabled", [this] { return m_pCore->RunSaveMode(); }, 0},
      {"save", [this] { m_pCore->m_bSaveEnabled = 1; return m_pCore->RunSaveMode(); }, 1},
      {"load, disabled", [this] { return m_pCore->RunLoadMode(); }, 0},
      // Until their screens are built they do not start: nothing was loaded or kept.
      {"load", [this] { m_pCore->m_bLoadEnabled = 1; return m_pCore->RunLoadMode(); }, 0},
      {"settings", [this] { return m_pCore->RunConfigMode(); }, 0},
      // Without their lists and pictures the galleries and the music room do not start.
      {"pictures", [this] { Platform().ExpectBox(IDOK); m_pCore->RunCGMode(); return 0; }, 0},
      {"scenes", [this] { Platform().ExpectBox(IDOK); m_pCore->RunHMode(); return 0; }, 0},
      {"music", [this] { m_pCore->RunBGMMode(); return m_pCore->m_BGMMode.m_nResult; }, -1},
      {"movie, missing", [this] { Platform().ExpectBox(IDOK); m_pCore->RunMovieMode("movie/a.mpg", 0, 0); return 0; }, 0},
  };
  // The state is checked after every case, not once at the end, so the case that leaves it wrong
  // is named by c.name.
  for (const Case& c : cases) {
    EXPECT_EQ(c.run(), c.result) << c.name;
    EXPECT_EQ(m_pCore->m_bModeRunning, 0) << c.name;
    EXPECT_TRUE(Enabled(IDM_BACK_TO_TITLE)) << c.name;
    EXPECT_EQ(Hooks(), hooks) << c.name;
  }
  // A screen that runs: busy and "タイトルに戻る" grayed meanwhile, the quit item not.
  MenuState during;
  // The snapshot at +400 falls while RunEndMode is still running; the Return at +500 then ends it
  // with result 0.
  SeeMenuAt(Platform().Now() + 400, &during);
  KeyAt(Platform().Now() + 500, kDikReturn);
  m_pCore->RunEndMode();
  EXPECT_EQ(m_pCore->m_EndMode.m_nResult, 0);
  EXPECT_EQ(during.busy, 1);
  EXPECT_FALSE(during.title);
  EXPECT_TRUE(during.quit);
  EXPECT_TRUE(Enabled(IDM_BACK_TO_TITLE));
  EXPECT_EQ(m_pCore->m_bModeRunning, 0);
  EXPECT_EQ(Hooks(), hooks);
}

// The start-up screens leave the busy mark to a program that is ending.
TEST_F(RunnerTest, StartUpGivesTheMenuBackUnlessTheProgramEnds) {
  // m_bQuit is set before StartUp: with 0 the busy mark ends at 0 and the title item is enabled,
  // with 1 the mark stays at 1 and the item stays gray.
  for (int quit : {0, 1}) {
    SCOPED_TRACE(quit);
    m_pCore->m_bQuit = quit;
    m_pCore->StartUp();
    EXPECT_EQ(m_pCore->m_bModeRunning, quit);
    EXPECT_EQ(Enabled(IDM_BACK_TO_TITLE), quit == 0);
  }
  // The last pass left both flags at 1, so they are cleared by hand.
  m_pCore->m_bQuit = 0;
  m_pCore->m_bModeRunning = 0;
}

// Timeline: a close at +400 opens the quit question over the end screen; the snapshot at +600
// finds quit gray as well; at +650 a nested back-to-title question returns 2 in zero virtual time;
// Space at +700 answers the first; at +1000 quit is enabled again while the screen still runs;
// Return at +1100 ends it with 0.
TEST_F(RunnerTest, TheQuestionOverAScreenKeepsTheTitleItemGrayAndGivesQuitBack) {
  WriteQuitPicture();
  const uint32_t t0 = Platform().Now();
  MenuState inBox, afterBox;
  int second = 0;
  uint32_t secondTook = 0;
  Platform().At(t0 + 400, [this] { Platform().Close(); });
  SeeMenuAt(t0 + 600, &inBox);
  Platform().At(t0 + 650, [&] {
    const uint32_t before = Platform().Now();
    second = m_pCore->RunMsgBox(MSGBOX_BACKTITLE);
    secondTook = Platform().Now() - before;
    Platform().Close();  // a second close while the first is asked is swallowed
  });
  KeyAt(t0 + 700, kDikSpace);  // no: the game stays
  SeeMenuAt(t0 + 1000, &afterBox);
  KeyAt(t0 + 1100, kDikReturn);
  m_pCore->RunEndMode();

  EXPECT_EQ(second, 2);
  EXPECT_EQ(secondTook, 0u);
  EXPECT_EQ(inBox.busy, 1);
  EXPECT_FALSE(inBox.title);
  EXPECT_FALSE(inBox.quit);
  EXPECT_EQ(afterBox.busy, 1);
  EXPECT_FALSE(afterBox.title);
  EXPECT_TRUE(afterBox.quit);
  EXPECT_TRUE(Enabled(IDM_BACK_TO_TITLE));
  EXPECT_EQ(m_pCore->m_EndMode.m_nResult, 0);
  EXPECT_NE(Platform().MainWindow(), nullptr);
  // With end_yn.abm written, the question was the game's own box, so no system box was recorded.
  EXPECT_TRUE(Platform().Boxes().empty());
}

// No end_yn picture is written here, so both close questions go to the system box, whose answers
// ExpectBox sets in turn.
TEST_F(RunnerTest, ClosingTheWindowOverAScreenAsksFirst) {
  // Refused: the list goes on and is left as usual.
  Platform().ExpectBox(IDCANCEL);
  uint32_t t0 = Platform().Now();
  Platform().At(t0 + 400, [this] { Platform().Close(); });
  KeyAt(t0 + 600, kDikReturn);
  m_pCore->RunEndMode();
  EXPECT_EQ(m_pCore->m_EndMode.m_nResult, 0);
  // The refused close did not cut the list short: it ran on until the Return at +600.
  EXPECT_GE(Platform().Now(), t0 + 600);
  EXPECT_NE(Platform().MainWindow(), nullptr);

  // Confirmed: the list ends with -1 and the program with it.
  Platform().ExpectBox(IDOK);
  t0 = Platform().Now();
  Platform().At(t0 + 400, [this] { Platform().Close(); });
  m_pCore->RunEndMode();
  EXPECT_EQ(m_pCore->m_EndMode.m_nResult, -1);
  EXPECT_EQ(m_pCore->m_EndMode.m_bCloseRequested, 1);
  EXPECT_EQ(Platform().MainWindow(), nullptr);
  EXPECT_EQ(m_pCore->m_bQuit, 1);
  // Two boxes were recorded, the refused question and the confirmed one; only the second's text is
  // checked.
  ASSERT_EQ(Platform().Boxes().size(), 2u);
  EXPECT_EQ(plat::SjisToUtf8(Platform().Boxes()[1].text), "終了してもよろしいですか？");
}

// Runs the whole program through QelMain: the close at +600 opens the game's own question over the
// float(6) screen, and a press and release at +850 and +900 at the moved cursor answer it; the
// program must end before +4000, farewell included, with no system box.
TEST_F(AppTest, AConfirmedCloseOverTheEndingListEndsTheProgram) {
  WriteFile("grp/endm_bk.bmp", SolidBmp(1024, 600, Bgr{230, 240, 250}));
  WriteFile("grp/end_yn.abm", SolidAbm(352, 360, Bgr{200, 160, 40}));
  // The farewell the game's quit question says after yes.
  wave::Form farewell;
  farewell.data = wave::Bytes16(PcmTone(2, 22050, 2205));
  // The same short clip is written under each listed name, so whichever one the question plays is
  // found.
  for (const char* name : {"aa3426", "ab3497", "ac3020", "ba1808", "bb1000", "bc0715"})
    WriteFile(std::string("se/") + name + ".wav", wave::Build(farewell));
  WriteStartScript("float(6)\npause\n");
  const uint32_t t0 = Platform().Now();
  Platform().At(t0 + 600, [this] { Platform().Close(); });
  // Yes, by mouse.
  Platform().At(t0 + 800, [this] {
    POINT yes{428, 354};
    Platform().ClientToScreen(Platform().MainWindow(), &yes);
    Platform().SetCursor(yes.x, yes.y);
  });
  Platform().At(t0 + 850, [this] { Platform().SetMouseButton(0, true); });
  Platform().At(t0 + 900, [this] { Platform().SetMouseButton(0, false); });
  EXPECT_EQ(QelMain(), 0);
  EXPECT_LT(Platform().Now(), t0 + 4000);
  EXPECT_EQ(Platform().MainWindow(), nullptr);
  EXPECT_TRUE(Platform().Boxes().empty());
}

// Every test gets a TITLE script that sets the window caption and pauses, so arriving at the title
// can be told from staying in START.
class TitleReturnTest : public RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    WriteTitleScript("title(\"表題\")\npause\n");
  }
  // Wraps body in ::START and ::END, turns each \n into \r\n and writes the result through Sjis;
  // for example, "pause\n" becomes "::START\r\npause\r\n::END\r\n".
  void WriteTitleScript(std::string_view body) {
    std::string text = "::START\r\n";
    for (char c : std::string(body)) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    text += "::END\r\n";
    WriteFile("txt/TITLE.TXT", Sjis(std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size())));
  }
  // The main loop for a while.
  void ExpectAtTheTitle() {
    // Script file and section are already switched before any frame runs; skip state 1 shows that
    // a skip state set earlier (8 in the backlog test) was reset.
    EXPECT_STREQ(g_ScriptRoot.m_szFile, "TITLE");
    EXPECT_STREQ(g_szSection, "START");
    EXPECT_EQ(g_nSkipState, 1);
    // Only after these 300 frames has the title script run to its pause, setting the caption and
    // leaving the abort flag at 0.
    RunGame(300);
    EXPECT_EQ(plat::SjisToUtf8(Platform().WindowTitle(m_hWnd)), "表題");
    EXPECT_EQ(g_nPending, PND_PAUSE);
    EXPECT_EQ(m_pCore->m_bAbortStep, 0);
  }
};

// The backlog, opened by a wheel step at a prompt, locks the title item so ChooseMenu fails, but a
// WM_COMMAND sent straight to the window still reaches the handler; after yes the backlog list,
// page and sequence are gone, pending is PND_MOVIE with MsgSystemReset as the frame step, and the
// lock is lifted.
TEST_F(TitleReturnTest, FromTheMenuWithTheBacklogOpenTheBacklogGoesAndTheMenuComesBack) {
  AddBacklogEntry(Sjis(u8"一行目\\f").c_str());
  AddBacklogEntry(Sjis(u8"二行目").c_str());
  g_nPending = PND_PROMPT;
  BacklogWheel(1);
  ASSERT_TRUE(BacklogViewOpen());
  ASSERT_EQ(m_pCore->m_bTitleLocked, 1);
  ASSERT_FALSE(Platform().ChooseMenu(IDM_BACK_TO_TITLE));  // grayed while the backlog is open
  g_nSkipState = 8;
  // Asked in the system box while the game's own has no picture.
  Platform().ExpectBox(IDOK);
  Platform().SendMessage(m_hWnd, WM_COMMAND, IDM_BACK_TO_TITLE, 0);
  ASSERT_EQ(Platform().Boxes().size(), 1u);
  EXPECT_EQ(plat::SjisToUtf8(Platform().Boxes()[0].text), "タイトルに戻ります。よろしいですか？");
  EXPECT_EQ(g_pBacklogList, nullptr);
  EXPECT_EQ(g_pBacklogPage, nullptr);
  EXPECT_EQ(g_nBacklogSeq, 0);
  EXPECT_EQ(g_nPending, PND_MOVIE);
  EXPECT_EQ(g_pfnFrameProc, &MsgSystemReset);
  EXPECT_EQ(m_pCore->m_bTitleLocked, 0);
  EXPECT_TRUE(Enabled(IDM_BACK_TO_TITLE));
  ExpectAtTheTitle();
}

// After Cancel the START script stays loaded and no abort of the current step is requested.
TEST_F(TitleReturnTest, RefusedNothingChanges) {
  Platform().ExpectBox(IDCANCEL);
  EXPECT_TRUE(Platform().ChooseMenu(IDM_BACK_TO_TITLE));
  EXPECT_STREQ(g_ScriptRoot.m_szFile, "START");
  EXPECT_EQ(m_pCore->m_bAbortStep, 0);
}

// The command is posted at +500, halfway into the 3000 ms wndon, so it is handled from inside the
// running loop; the return ends the fade early and the global line after it never runs.
TEST_F(TitleReturnTest, FromInsideAWindowFadeTheCommandEndsOnTheLinesItCameFrom) {
  WriteStartScript("wnd(1)\nwnd(0, 1, 800, 200)\nwndon(3000)\nglobal(%after, 1)\npause\n");
  ASSERT_EQ(LoadScript("START"), 1);
  const uint32_t t0 = Platform().Now();
  Platform().At(t0 + 500, [this] {
    ASSERT_EQ(CurrentMsgWindow() ? 1 : 0, 1);
    Platform().PostMessage(m_hWnd, WM_COMMAND, IDM_BACK_TO_TITLE, 0);
  });
  Platform().ExpectBox(IDOK);
  RunGame(1000);
  EXPECT_LT(Platform().Now(), t0 + 3000);  // the fade did not run its course
  int after = -1;
  EXPECT_EQ(GetGlobalVar("after", &after), nullptr);
  EXPECT_EQ(after, 0);  // the line after the fade never ran
  ExpectAtTheTitle();
}

// What the scene was left with goes: the sprites' looks, the raster, the
// read colour switch, the cancel button, the weather, the filter, mono.
TEST_F(TitleReturnTest, TheSceneComesBackPlain) {
  // Three sprites get non-zero class, blend and anchor; afterwards index 0 keeps them while 1 and
  // 2 go back to 0.
  ASSERT_EQ(MakeSpriteTable(3), 1);
  for (int i = 0; i < 3; ++i) {
    CSprite* s = SpriteAt(i);
    ASSERT_NE(s, nullptr);
    s->m_nClass = 2;
    s->m_nBlend = 1;
    s->m_nAnchor = 2;
  }
  m_pCore->m_nRasterPhase = 1;
  m_pCore->m_bReadColour = 0;
  g_nCancelButton = 2;
  // Fall and filter are left running and shown with non-zero opacity and a queued rain, so the
  // return must switch both off and zero their opacity and queued type.
  m_pCore->m_Fall.m_nState = CFall::kRunning;
  m_pCore->m_Fall.m_nOpacity = 255;
  m_pCore->m_Fall.m_nQueuedType = CFall::kRain;
  m_pCore->m_Filter.m_nState = CFilter::kShown;
  m_pCore->m_Filter.m_nOpacity = 200;
  g_nMonoMode = 1;
  Platform().ExpectBox(IDOK);
  EXPECT_TRUE(Platform().ChooseMenu(IDM_BACK_TO_TITLE));
  // The background keeps its look.
  EXPECT_EQ(SpriteAt(0)->m_nClass, 2);
  EXPECT_EQ(SpriteAt(0)->m_nBlend, 1);
  EXPECT_EQ(SpriteAt(0)->m_nAnchor, 2);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(SpriteAt(i)->m_nClass, 0) << i;
    EXPECT_EQ(SpriteAt(i)->m_nBlend, 0) << i;
    EXPECT_EQ(SpriteAt(i)->m_nAnchor, 0) << i;
  }
  EXPECT_EQ(m_pCore->m_nRasterPhase, 0);
  EXPECT_EQ(m_pCore->m_bReadColour, 1);
  EXPECT_EQ(g_nCancelButton, -1);
  EXPECT_EQ(m_pCore->m_Fall.m_nState, CFall::kOff);
  EXPECT_EQ(m_pCore->m_Fall.m_nOpacity, 0);
  EXPECT_EQ(m_pCore->m_Fall.m_nQueuedType, CFall::kNoType);
  EXPECT_EQ(m_pCore->m_Filter.m_nState, CFilter::kOff);
  EXPECT_EQ(m_pCore->m_Filter.m_nOpacity, 0);
  EXPECT_EQ(g_nMonoMode, 0);
  FreeSpriteTable();
  ExpectAtTheTitle();
}

class TitleReturnSoundTest : public TitleReturnTest {
 protected:
  // Sound, music and voice are all switched on so that both plays below really start; the music is
  // a stereo 44100 Hz tone and fx a clip.
  void SetUp() override {
    TitleReturnTest::SetUp();
    g_bSoundOn = g_bMusicOn = g_bVoiceOn = 1;
    wave::Form s;
    s.channels = 2;
    s.rate = 44100;
    s.data = wave::Bytes16(PcmTone(2, 44100, 44100));
    WriteFile("bgm/m01.wav", wave::Build(s));
    WriteClip("fx", 2000);
  }
  // The name is copied into a local 16-byte buffer before PlayNamedSound; snprintf cuts any name
  // past 15 characters.
  static int Play(const char* kind, const char* name, int mode) {
    char text[16];
    std::snprintf(text, sizeof text, "%s", name);
    return PlayNamedSound(kind, text, mode, 0);
  }
};

// Mode 1 makes the script wait on the effect, shown by PND_EFFECT; the return must stop both
// channels and leave PND_MOVIE in place of that wait.
TEST_F(TitleReturnSoundTest, TheMusicStopsAndSoDoesTheEffectTheScriptWaitsFor) {
  ASSERT_EQ(Play("bgm", "m01", 0), 1);
  ASSERT_EQ(Play("se", "fx", 1), 1);  // exclusive: the script waits for it
  ASSERT_EQ(g_nPending, PND_EFFECT);
  Platform().ExpectBox(IDOK);
  EXPECT_TRUE(Platform().ChooseMenu(IDM_BACK_TO_TITLE));
  EXPECT_FALSE(g_Sound.IsBusy(kChannelBgm));
  EXPECT_FALSE(g_Sound.IsBusy(kChannelSe));
  EXPECT_EQ(g_nPending, PND_MOVIE);
  ExpectAtTheTitle();
}

// Kept music survives the return; the title return's sound rules keep it.
TEST_F(TitleReturnSoundTest, KeptMusicPlaysOn) {
  ASSERT_EQ(Play("bgm", "m01", 0), 1);
  // With g_bBgmKeep set the music channel stays busy through the return and g_nBgmMode reads 2;
  // the flag is a global, so it is cleared for the tests after.
  g_bBgmKeep = 1;
  Platform().ExpectBox(IDOK);
  EXPECT_TRUE(Platform().ChooseMenu(IDM_BACK_TO_TITLE));
  EXPECT_TRUE(g_Sound.IsBusy(kChannelBgm));
  EXPECT_EQ(g_nBgmMode, 2);
  g_bBgmKeep = 0;
}

}  // namespace
