// The game's own yes/no question: each kind's picture, answered by mouse and
// by keys, its fades in three timed steps, its clips and the wait for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/file.h"
#include "platform/headless/headless_audio.h"
#include "platform/sjis.h"
#include "scenario/core_calls.h"
#include "scenario/message/pending.h"
#include "scenario/sound/play_by_kind.h"
#include "screens/msg_mode.h"
#include "graphics/screen/screen_mode.h"
#include "graphics/screen/window_present.h"
#include "sound/avi_play.h"
#include "sound/sound.h"
#include "tests/support/movie_fixtures.h"
#include "tests/screens/screen_fixture.h"

namespace {

constexpr POINT kFramePoint{400, 250};  // on the dialog, off both buttons
constexpr POINT kYesCentre{428, 354};
constexpr POINT kNoCentre{596, 354};
constexpr const char* kPictures[4] = {"qload_yn.abm", "end_yn.abm", "title_yn.abm", "cfini_yn.abm"};

// The looks of each button in the parts picture.
struct Looks {
  Bgr normal, hover, pressed;
};
constexpr Looks kYesLooks{{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
constexpr Looks kNoLooks{{11, 21, 31}, {41, 51, 61}, {71, 81, 91}};

Bgr FrameColour(int kind) { return Bgr{uint8_t(200 + kind), 160, 40}; }

class MsgModeTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Written once a process: the run-length coder is slow under the sanitizers.
    static const std::vector<imgw::Bytes> files = [] {
      std::vector<imgw::Bytes> out;
      for (int kind = 0; kind < 4; ++kind) {
        imgw::Picture parts = Solid(352, 360, FrameColour(kind));
        const Looks* looks[2] = {&kYesLooks, &kNoLooks};
        for (int b = 0; b < 2; ++b) {
          FillRect(&parts, 152 * b, 192, 152, 56, looks[b]->normal);
          FillRect(&parts, 152 * b, 248, 152, 56, looks[b]->hover);
          FillRect(&parts, 152 * b, 304, 152, 56, looks[b]->pressed);
        }
        out.push_back(imgw::WriteAbm32(parts));
      }
      return out;
    }();
    for (int kind = 0; kind < 4; ++kind) WriteFile(std::string("grp/") + kPictures[kind], files[size_t(kind)]);
    Watch({kFramePoint, kYesCentre, kNoCentre});
  }
  // Whether the values of watched point `i` pass through `looks` in order.
  bool ShowsInOrder(size_t i, std::vector<Bgr> looks) const {
    size_t next = 0;
    for (const SampleRow& s : Changes(i))
      if (next < looks.size() && Near(s.at[0], looks[next])) ++next;
    return next == looks.size();
  }
};

// The picture at the dialog's frame point: the game, three steps in, the
// dialog, three steps out, the game; each step is shown 15 ms after the one
// before.
void ExpectFades(const std::vector<ScreenTest::SampleRow>& changes) {
  ASSERT_EQ(changes.size(), 9u);
  const Bgr game = ScreenTest::kGame, dialog = changes[4].at[0];
  const Bgr expected[9] = {game,
                           Blend(64, dialog, game),
                           Blend(128, dialog, game),
                           Blend(192, dialog, game),
                           dialog,
                           Blend(64, game, dialog),
                           Blend(128, game, dialog),
                           Blend(192, game, dialog),
                           game};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(changes[i].at[0], expected[i]) << "change " << i;
  for (int i : {2, 3, 4, 6, 7, 8}) {
    const uint32_t step = changes[i].time - changes[i - 1].time;
    EXPECT_GE(step, 15u) << "change " << i;
    EXPECT_LE(step, 18u) << "change " << i;
  }
}

TEST_F(MsgModeTest, EachKindShowsItsPictureOverTheDarkenedGameAndAnswersByMouse) {
  struct Case {
    int kind;
    POINT button;
    int answer;
  } cases[] = {{MSGBOX_QUICKLOAD, kYesCentre, 1}, {MSGBOX_QUIT, kNoCentre, 2}, {MSGBOX_BACKTITLE, kYesCentre, 1},
               {MSGBOX_RESET, kNoCentre, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    MoveTo(8, 8);
    Watch({kFramePoint, kYesCentre, kNoCentre, POINT{100, 100}});
    const uint32_t t0 = Platform().Now();
    ClickAt(t0 + 200, c.button.x, c.button.y);
    EXPECT_EQ(m_pCore->RunMsgBox(c.kind), c.answer);
    ExpectFades(Changes(0));
    EXPECT_TRUE(Near(Changes(0)[4].at[0], FrameColour(c.kind)));
    // Around the dialog the game is darkened to half, and comes back whole.
    const std::vector<SampleRow> outside = Changes(3);
    ASSERT_GE(outside.size(), 2u);
    EXPECT_EQ(outside[outside.size() / 2].at[0], (Bgr{50, 50, 50}));
    EXPECT_EQ(Front(100, 100), kGame);
    // The chosen button: normal, hovered, pressed; the other stays normal.
    const bool yes = c.answer == 1;
    EXPECT_TRUE(ShowsInOrder(yes ? 1 : 2, {(yes ? kYesLooks : kNoLooks).normal, (yes ? kYesLooks : kNoLooks).hover,
                                           (yes ? kYesLooks : kNoLooks).pressed}));
    for (const SampleRow& s : Changes(yes ? 2 : 1)) {
      const Looks& other = yes ? kNoLooks : kYesLooks;
      EXPECT_FALSE(Near(s.at[0], other.hover) || Near(s.at[0], other.pressed));
    }
    // The answer ends the box once its fade is out and 100 ms have been quiet.
    EXPECT_GE(Platform().Now(), t0 + 250 + 45 + 100);
    EXPECT_LE(Platform().Now(), t0 + 250 + 45 + 100 + 40);
  }
}

TEST_F(MsgModeTest, KeysMoveTheCursorBetweenTheButtonsAndAnswer) {
  struct Case {
    std::vector<uint8_t> keys;
    int answer;
  } cases[] = {
      {{kDikSpace}, 2},                           // cancel is no
      {{kDikLeft, kDikReturn}, 2},                // nothing hovered: every arrow goes to no
      {{kDikUp, kDikReturn}, 2},
      {{kDikDown, kDikLeft, kDikReturn}, 1},      // from no, left goes to yes
      {{kDikRight, kDikLeft, kDikUp, kDikReturn}, 1},   // up stays on yes
      {{kDikLeft, kDikLeft, kDikRight, kDikReturn}, 2}, // right goes back to no
      {{kDikReturn, kDikRight, kDikReturn}, 2},   // decide on nothing does nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "keys " << c.keys.size() << " answer " << c.answer);
    MoveTo(8, 8);
    uint32_t at = Platform().Now() + 200;
    for (uint8_t key : c.keys) {
      KeyAt(at, key);
      at += 150;
    }
    EXPECT_EQ(m_pCore->RunMsgBox(MSGBOX_BACKTITLE), c.answer);
    EXPECT_GE(Platform().Now(), at - 150);
    EXPECT_EQ(Front(kFramePoint.x, kFramePoint.y), kGame);
  }
}

TEST_F(MsgModeTest, ThePointsOnTheButtonsEdgesBelongToThem) {
  const struct Case {
    int x, y, button;
  } cases[] = {{352, 326, 1}, {504, 382, 1}, {505, 382, 0}, {504, 383, 0}, {351, 354, 0},
               {520, 326, 2}, {672, 382, 2}, {673, 354, 0}, {512, 354, 0}};
  // The hover the screen shows with the cursor on each point in turn.
  std::vector<int> shown;
  const uint32_t t0 = Platform().Now();
  uint32_t at = t0 + 200;
  for (const Case& c : cases) {
    Platform().At(at, [this, c] { MoveTo(c.x, c.y); });
    Platform().At(at + 40, [&] {
      const bool yes = Near(Front(kYesCentre.x, kYesCentre.y), kYesLooks.hover);
      const bool no = Near(Front(kNoCentre.x, kNoCentre.y), kNoLooks.hover);
      shown.push_back(yes && !no ? 1 : no && !yes ? 2 : !yes && !no ? 0 : -1);
    });
    at += 80;
  }
  KeyAt(at, kDikSpace);
  EXPECT_EQ(m_pCore->RunMsgBox(MSGBOX_BACKTITLE), 2);
  ASSERT_EQ(shown.size(), std::size(cases));
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], cases[i].button) << cases[i].x << "," << cases[i].y;
}

TEST_F(MsgModeTest, TheBackdropIsTheGameWithEachByteHalvedRoundedDown) {
  const Bgr odd{101, 7, 255};
  FillFront(odd);
  Watch({POINT{100, 100}});
  KeyAt(Platform().Now() + 200, kDikSpace);
  EXPECT_EQ(m_pCore->RunMsgBox(MSGBOX_BACKTITLE), 2);
  const std::vector<SampleRow> changes = Changes(0);
  ASSERT_GE(changes.size(), 3u);
  EXPECT_EQ(changes[changes.size() / 2].at[0], (Bgr{50, 3, 127}));
  EXPECT_EQ(Front(100, 100), odd);
}

TEST_F(MsgModeTest, AButtonRedrawnAfterItsHoverLiesOverTheFrameAsAtFirst) {
  // Translucent looks: what lies under a button shows through them.
  imgw::Picture parts = Solid(352, 360, FrameColour(MSGBOX_BACKTITLE));
  for (int band = 0; band < 3; ++band)
    for (int y = 192 + 56 * band; y < 248 + 56 * band; ++y)
      for (int x = 0; x < 304; ++x) {
        uint8_t* px = &parts.bgra[(size_t(y) * 352 + x) * 4];
        px[0] = uint8_t(20 + 60 * band), px[1] = 10, px[2] = 30, px[3] = 128;
      }
  WriteFile("grp/title_yn.abm", imgw::WriteAbm32(parts));
  Bgr first{}, hovered{}, after{};
  const uint32_t t0 = Platform().Now();
  Platform().At(t0 + 200, [&] { first = Front(kYesCentre.x, kYesCentre.y); });
  Platform().At(t0 + 250, [this] { MoveTo(kYesCentre.x, kYesCentre.y); });
  Platform().At(t0 + 300, [&] { hovered = Front(kYesCentre.x, kYesCentre.y); });
  Platform().At(t0 + 350, [this] { MoveTo(8, 8); });
  Platform().At(t0 + 400, [&] { after = Front(kYesCentre.x, kYesCentre.y); });
  KeyAt(t0 + 450, kDikSpace);
  EXPECT_EQ(m_pCore->RunMsgBox(MSGBOX_BACKTITLE), 2);
  EXPECT_NE(hovered, first);
  EXPECT_EQ(after, first);
}

TEST_F(MsgModeTest, WithTheEffectsOffTheDialogComesAndGoesAtOnce) {
  g_bEffectsOff = 1;
  ClickAt(Platform().Now() + 200, kNoCentre.x, kNoCentre.y);
  EXPECT_EQ(m_pCore->RunMsgBox(MSGBOX_QUIT), 2);
  const std::vector<SampleRow> changes = Changes(0);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].at[0], kGame);
  EXPECT_TRUE(Near(changes[1].at[0], FrameColour(MSGBOX_QUIT)));
  EXPECT_EQ(changes[2].at[0], kGame);
}

TEST_F(MsgModeTest, WithoutItsPictureTheBoxDoesNotStartAndDrawsNothing) {
  ASSERT_TRUE(plat::RemoveFile(PathOf("grp/end_yn.abm")));
  EXPECT_EQ(m_pCore->RunMsgBox(MSGBOX_QUIT), -1);
  EXPECT_EQ(Changes(0).size(), 1u);
  // The close then asks in the system box.
  Platform().ExpectBox(IDCANCEL);
  Platform().Close();
  for (int i = 0; i < 5; ++i) m_pCore->PumpOnce();
  ASSERT_EQ(Platform().Boxes().size(), 1u);
  EXPECT_EQ(plat::SjisToUtf8(Platform().Boxes()[0].text), "終了してもよろしいですか？");
}

class MsgModeVoiceTest : public MsgModeTest {
 protected:
  void SetUp() override {
    MsgModeTest::SetUp();
    g_bSoundOn = 1;
  }
  // The clip names of one column of every speaker row.
  void WriteColumn(const std::vector<std::string>& names, uint32_t ms) {
    for (const std::string& n : names) WriteClip(n, ms);
  }
  static std::string SlotZero() { return g_Sound.m_aChannel[kChannelSe].m_szName; }
  // Whether `loaded` is one of the clips of `names`.
  static bool OneOf(const std::string& loaded, const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), loaded.substr(0, loaded.find('.'))) != names.end();
  }
  uint32_t m_nAnswered = 0;
};

TEST_F(MsgModeVoiceTest, TheQuestionIsSpokenAndEitherAnswerStopsIt) {
  const std::vector<std::string> column = {"aa3427", "ab3498", "ac3021", "ba1809", "bb1001", "bc0716"};
  WriteColumn(column, 3000);
  for (const auto& [button, answer] : {std::pair{kNoCentre, 2}, std::pair{kYesCentre, 1}}) {
    SCOPED_TRACE(answer);
    MoveTo(8, 8);
    std::string during;
    const uint32_t t0 = Platform().Now();
    Platform().At(t0 + 150, [&] { during = SlotZero(); });
    ClickAt(t0 + 300, button.x, button.y);
    EXPECT_EQ(m_pCore->RunMsgBox(MSGBOX_BACKTITLE), answer);
    EXPECT_TRUE(OneOf(during, column)) << during;
    EXPECT_EQ(SlotZero(), "");
    // The answer stopped it: the box did not wait for the rest of the clip.
    EXPECT_LE(Platform().Now(), t0 + 350 + 45 + 100 + 40);
  }
}

TEST_F(MsgModeVoiceTest, CtrlHeldWhileItOpensKeepsTheQuestionSilent) {
  WriteColumn({"aa3430", "ab3501", "ac3024", "ba1812", "bb1004", "bc0719"}, 3000);
  Platform().SetKey(kDikCtrl, true);
  std::string during = "unset";
  const uint32_t t0 = Platform().Now();
  Platform().At(t0 + 150, [&] {
    during = SlotZero();
    Platform().SetKey(kDikCtrl, false);
  });
  KeyAt(t0 + 300, kDikSpace);
  EXPECT_EQ(m_pCore->RunMsgBox(MSGBOX_QUICKLOAD), 2);
  EXPECT_EQ(during, "");
}

TEST_F(MsgModeVoiceTest, YesToQuittingWaitsForTheFarewellUnlessDecideCutsItShort) {
  WriteColumn({"aa3426", "ab3497", "ac3020", "ba1808", "bb1000", "bc0715"}, 300);
  // Heard to its end: the box ends 100 ms after the slot went quiet (its
  // end is taken at the pump that first sees it posted).
  uint32_t quietAt = 0;
  Platform().OnPeek([&] {
    const bool ended = SlotZero().empty() || g_Sound.m_aChannel[kChannelSe].m_bEndPosted;
    if (quietAt == 0 && m_nAnswered != 0 && Platform().Now() > m_nAnswered && ended) quietAt = Platform().Now();
  });
  uint32_t t0 = Platform().Now();
  m_nAnswered = t0 + 250;
  ClickAt(t0 + 200, kYesCentre.x, kYesCentre.y);
  EXPECT_EQ(m_pCore->RunMsgBox(MSGBOX_QUIT), 1);
  ASSERT_NE(quietAt, 0u);
  EXPECT_GT(quietAt, t0 + 250 + 300);  // the farewell played
  EXPECT_GE(Platform().Now(), quietAt + 100);
  EXPECT_LE(Platform().Now(), quietAt + 140);

  // A second press of decide ends the wait at once.
  WriteColumn({"aa3426", "ab3497", "ac3020", "ba1808", "bb1000", "bc0715"}, 5000);
  t0 = Platform().Now();
  m_nAnswered = 0;
  ClickAt(t0 + 200, kYesCentre.x, kYesCentre.y);
  KeyAt(t0 + 600, kDikReturn);
  EXPECT_EQ(m_pCore->RunMsgBox(MSGBOX_QUIT), 1);
  EXPECT_LE(Platform().Now(), t0 + 700);
  EXPECT_EQ(SlotZero(), "");
}

TEST_F(MsgModeVoiceTest, AGameEffectLoopingOnTheSameSlotDoesNotHoldTheAnswer) {
  WriteClip("surf", 400);
  char name[] = "surf";
  ASSERT_EQ(PlayNamedSound("se", name, 2, 0), 1);
  ASSERT_NE(SlotZero(), "");
  const uint32_t t0 = Platform().Now();
  ClickAt(t0 + 200, kNoCentre.x, kNoCentre.y);
  std::string afterAnswer;
  Platform().At(t0 + 320, [&] { afterAnswer = SlotZero(); });
  EXPECT_EQ(m_pCore->RunMsgBox(MSGBOX_QUIT), 2);
  // The quit question has no clip of its own: the loop played on while the
  // box ended as if the slot were quiet (the end of the box stops the slot).
  EXPECT_EQ(afterAnswer, "surf.wav");
  EXPECT_LE(Platform().Now(), t0 + 250 + 45 + 100 + 40);
}

// A second of grey frames with a tone, the AVI of every test here.
class MsgModeAviTest : public MsgModeTest {
 protected:
  void SetUp() override {
    MsgModeTest::SetUp();
    MovieFixture m;
    m.kind = MovieKind::Avi;
    m.width = 160;
    m.height = 96;
    m.frames = 25;
    WriteFile("grey.avi", "");
    ASSERT_TRUE(WriteMovieFixture(PathOf("grey.avi"), m));
  }
  void TearDown() override {
    AviStop();
    SetScreenMode(m_hWnd, 0);
    Platform().RefuseModeChanges(false);
    MsgModeTest::TearDown();
  }
  // The frame the AVI shows now, by its grey.
  static int AviFrame() {
    std::vector<uint8_t> frame(size_t{kVsWidth} * kVsHeight * 4);
    if (!AviCopyFrame(frame.data(), kVsWidth * 4)) return -1;
    return GreyIndex(frame[size_t{100} * kVsWidth * 4 + 100 * 4 + 1]);
  }
};

// Asked over an AVI, the question shows over its frame, which stays still;
// after no the AVI covers the window again and goes on, with the game
// picture under it for when it ends.
TEST_F(MsgModeAviTest, TheQuitQuestionOverAnAviShowsOverItsFrameAndTheAviGoesOnAfterNo) {
  ASSERT_EQ(AviPlay(PathOf("grey.avi").c_str()), 0);
  auto onWindow = [this](POINT p) { return OnWindow(p.x, p.y); };
  auto presented = [&](POINT p) {
    PresentPictureWhereItLies();
    return onWindow(p);
  };
  constexpr POINT kBackdrop{100, 100};
  std::vector<Bgr> asked, backdrop;
  Platform().OnPeek([&] {
    asked.push_back(onWindow(kFramePoint));
    backdrop.push_back(onWindow(kBackdrop));
  });
  MoveTo(8, 8);
  const uint32_t t0 = Platform().Now();
  Platform().Sleep(300);
  const int before = GreyIndex(presented(kBackdrop).g);
  ASSERT_GT(before, 0);
  ClickAt(t0 + 600, kNoCentre.x, kNoCentre.y);
  EXPECT_EQ(m_pCore->RunMsgBox(MSGBOX_QUIT), 2);
  Platform().OnPeek(nullptr);
  EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](Bgr c) { return Near(c, FrameColour(MSGBOX_QUIT)); }));
  // The backdrop is the AVI's frame, held while asked.
  ASSERT_FALSE(backdrop.empty());
  EXPECT_EQ(GreyIndex(backdrop.front().g), before);
  EXPECT_EQ(GreyIndex(backdrop.back().g), before);
  Platform().Sleep(300);
  EXPECT_GT(GreyIndex(presented(kBackdrop).g), before);
  AviStop();
  EXPECT_EQ(presented(kBackdrop), kGame);
}

// Yes to quitting over an AVI ends the game on its held frame: from the
// question to the end nothing more of the AVI is seen or heard.
TEST_F(MsgModeAviTest, YesToQuittingKeepsItHeldAndSilentToTheEnd) {
  plat::HeadlessAudio* device = Platform().AudioDevice();
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(AviPlay(PathOf("grey.avi").c_str()), 0);
  Platform().Sleep(300);
  const int held = AviFrame();
  ASSERT_GT(held, 0);
  bool asked = false;
  std::vector<int> shown;
  Platform().OnPeek([&] {
    if (!m_pCore->m_bMsgBoxRunning) return;
    if (!asked) device->ClearRecording();
    asked = true;
    shown.push_back(GreyIndex(OnWindow(100, 100).g));
  });
  Platform().Close();
  ClickAt(Platform().Now() + 400, kYesCentre.x, kYesCentre.y);
  RunGame(3000);
  EXPECT_EQ(g_App.m_nState, 4);
  Platform().OnPeek(nullptr);
  Platform().Sleep(400);
  ASSERT_TRUE(asked);
  EXPECT_EQ(AviFrame(), held);
  for (const int frame : shown) ASSERT_EQ(frame, held);
  const std::vector<int16_t> out = device->Output();
  ASSERT_FALSE(out.empty());
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t v) { return v == 0; })) << "the AVI's sound";
}

// In full screen the AVI covers the whole client area. The question over it
// stands there too: the held frame where the AVI stood, the dialog on it
// stretched as the frame is, and the cursor read there.
TEST_F(MsgModeAviTest, InFullScreenTheQuestionStandsWhereTheAviStood) {
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Platform().RefuseModeChanges(mode == 2);  // mode 2 between black borders
    SetScreenMode(m_hWnd, mode);
    ASSERT_EQ(g_nScreenMode, mode);
    RECT client{};
    ASSERT_TRUE(Platform().GetClientRect(m_hWnd, &client));
    ASSERT_GT(client.right, kVsWidth);
    // Where the AVI shows a point of its frame; a corner the picture leaves black.
    const auto onAvi = [&](POINT p) { return POINT{p.x * client.right / kVsWidth, p.y * client.bottom / kVsHeight}; };
    constexpr POINT kCorner{4, 4};
    PresentPictureWhereItLies();
    ASSERT_EQ(OnWindow(kCorner.x, kCorner.y), Bgr{});
    ASSERT_EQ(AviPlay(PathOf("grey.avi").c_str()), 0);
    Platform().Sleep(300);
    PresentPictureWhereItLies();
    const int held = GreyIndex(OnWindow(kCorner.x, kCorner.y).g);
    ASSERT_GT(held, 0);
    std::vector<int> corner;
    bool dialog = false;
    uint64_t seen = 0;  // the frame looked at last
    Platform().OnPeek([&] {
      if (!m_pCore->m_bMsgBoxRunning || Platform().FrameSerial() == seen) return;
      seen = Platform().FrameSerial();
      corner.push_back(GreyIndex(OnWindow(kCorner.x, kCorner.y).g));
      const POINT f = onAvi(kFramePoint);
      dialog = dialog || Near(OnWindow(f.x, f.y), FrameColour(MSGBOX_QUIT));
    });
    const uint32_t t0 = Platform().Now();
    const POINT no = onAvi(kNoCentre);
    Platform().At(t0 + 400, [&] {
      POINT p = no;
      Platform().ClientToScreen(m_hWnd, &p);
      Platform().SetCursor(p.x, p.y);
    });
    Platform().At(t0 + 410, [this] { Platform().SetMouseButton(0, true); });
    Platform().At(t0 + 450, [this] { Platform().SetMouseButton(0, false); });
    KeyAt(t0 + 1500, kDikSpace);  // should the click miss
    EXPECT_EQ(m_pCore->RunMsgBox(MSGBOX_QUIT), 2);
    EXPECT_LT(Platform().Now(), t0 + 1500) << "no answered by the click";
    Platform().OnPeek(nullptr);
    EXPECT_TRUE(dialog);
    ASSERT_FALSE(corner.empty());
    for (const int frame : corner) ASSERT_EQ(frame, held);
    // After no the AVI goes on over all of it, and the picture is back where the mode puts it.
    Platform().Sleep(300);
    PresentPictureWhereItLies();
    EXPECT_GT(GreyIndex(OnWindow(kCorner.x, kCorner.y).g), held);
    AviStop();
    PresentPictureWhereItLies();
    EXPECT_EQ(OnWindow(kCorner.x, kCorner.y), Bgr{});
  }
}

}  // namespace
