// The tick's redraw held to what moved shows the very frames the whole redraw
// shows: each page runs twice on the headless platform, once each way, with
// the same input at the same virtual times, and every frame presented is
// compared.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/app_base.h"
#include "frame/window.h"
#include "graphics/picture/blit.h"
#include "graphics/screen/virtual_screen.h"
#include "graphics/screen/window_present.h"
#include "graphics/scene/redraw_region.h"
#include "scenario/saved/settings.h"
#include "tests/app/app_test_fixture.h"
#include "tests/app/page_pictures.h"
#include "tests/app/presented_frames.h"
#include "tests/support/pcm_tone.h"
#include "tests/support/wave_writer.h"
#include "tools/imgwrite/image_writer.h"

namespace {

// What the player does, at a virtual time after the program starts.
struct Input {
  uint32_t at;
  // kMark draws on the front screen between two ticks, as the buttons under
  // the cursor do; the next tick's redraw covers it.
  // kFocus: the program goes to the back (x 0) or comes to the front (x 1);
  // kTextSpeed: the player's text speed becomes x.
  enum Kind { kCursor, kClick, kRightClick, kWheelUp, kMark, kFocus, kTextSpeed } kind;
  int x = 0, y = 0;  // client coordinates of the cursor
};

struct Page {
  const char* name;
  const char* pictures;  // "window", "layered", "translucent"
  const char* script;
  uint32_t runMs;  // from the start to the close
  std::vector<Input> inputs;
  bool held;  // the redraw is held to what moved at some tick
};

const char kWindow[] =
    "wnd(1)\nwnd(0, 2, 32, 416)\nwnd(0, 6, \"frame\", 0, 0)\nwnd(0, 4, 40, 62, 8, 0, 3, 38)\n"
    "wnd(0, 7, \"fp\", -1, -1)\nwnd(0, 8, \"pp\")\n";
// Buttons under the cursor are drawn again on every pass: only the pages
// about them have them. The save button's tooltip lies above the window, off
// its frame, where the snow falls; the auto button's on the frame.
const char kButtons[] =
    "wnd(0, 9, \"bsave\", \"savemenu\", 714, 132, \"tsave\", 680, -40)\n"
    "wnd(0, 9, \"bauto\", \"automode\", 884, 132, \"tauto\", 800, 100)\n";

std::string ReadingPage(const std::string& after, bool buttons = false) {
  return std::string("mode(1)\nspr(4)\nfnt(22, 16777215, 2, 0)\nbgon(\"bg\", 0, 0)\n"
                     "chon(3, \"lamp\", 82, 120, 0, 0)\nchon(1, \"keeper\", 330, 80, 0, 0)\nud(0)\nfall(1)\n") +
         kWindow + (buttons ? kButtons : "") + "wndon(0)\n" + after;
}

const char kSpokenLine[] = "[灯台守]「今夜も、よく冷える。こんな夜には、船乗りたちが灯をたよりに帰ってくるのだ。」\n\npause\n";
const std::string kReadingPage = ReadingPage(kSpokenLine, true);
const std::string kPlainPage = ReadingPage(kSpokenLine);
const std::string kTwoPages = ReadingPage("雪がしずかに降りはじめていた。\n\n灯台守は今夜も、ひとりで灯をともしている。\n\npause\n");
// A line of the script between two waits changes what the page is drawn with.
const std::string kFontBetweenWaits =
    ReadingPage("灯台守は今夜も、ひとりで灯をともしている。\nwait(300)\nfnt(30, 255, 2, 0)\nwait(3000)\n");
const std::string kChoice = ReadingPage("上まで行くかい？\n/上まで行く/火のそばで待つ//\npause\n");
// The cursor over the buttons in the waits that are neither a prompt nor a
// choice: no hover pass runs there, the window's drawing alone gives the looks.
const char kShownLine[] = "灯台守は今夜も、ひとりで灯をともしている。\\i\n";
const std::string kTimedWait = ReadingPage(std::string(kShownLine) + "wait(5000)\n", true);
const std::string kTyping =
    ReadingPage("海は暗く、雪がしずかに降りはじめていた。灯台守は今夜も、ひとりで灯をともしている。\n\npause\n", true);
// Wait buttons with captions over the falling snow, under the window.
const std::string kButtonWait = ReadingPage(std::string(kShownLine) +
                                                "btn(2)\nbtnset(0, \"wb\", 380, 160, \"もう一度聞く\", 12, 8)\n"
                                                "btnset(1, \"wb\", 380, 240, \"先へ進む\", 12, 8)\nbtnon(-1)\nbtnenable(0)\n",
                                            true);
// The lamp as the one sprite, of the system class, over the fill colour:
// the snow, the buttons and the lamp are drawn over it on every tick.
std::string LampAlonePage(const std::string& after) {
  return std::string("mode(1)\nspr(4)\nfnt(22, 16777215, 2, 0)\nch(3, 4, 1)\nchon(3, \"lamp\", 82, 120, 0, 0)\n"
                     "ud(0)\nfall(1)\n") +
         kWindow + "wndon(0)\n" + after;
}
const std::string kLampAloneButtons =
    LampAlonePage(std::string(kShownLine) + "btn(2)\nbtnset(0, \"wb\", 380, 160, \"もう一度聞く\", 12, 8)\n"
                                            "btnset(1, \"wb\", 380, 240, \"先へ進む\", 12, 8)\nbtnon(-1)\nbtnenable(0)\n");
const std::string kLampAlonePage = LampAlonePage("灯台守は今夜も、灯をともす。\n\npause\n");
const std::string kSoundWait = ReadingPage(std::string(kShownLine) + "seon(\"chime\", 1, 0)\n", true);
const std::string kFadeWait = ReadingPage(std::string(kShownLine) + "bgmon(\"night\", 0)\nbgmoff(0, 5000)\n", true);
const std::string kLayered =
    "mode(1)\nspr(4)\nbgon(\"bg\", 0, 0)\nchon(2, \"face\", 600, 200, 0, 0)\nud(0)\nfall(3)\nwait(9000)\n";
const std::string kTranslucent =
    "mode(1)\nspr(4)\nbgon(\"veil\", 0, 0)\nchon(3, \"lamp\", 82, 120, 0, 0)\nud(0)\nfall(1)\nwait(9000)\n";

// The save button's middle, the auto button's, a place on the window's text.
constexpr int kOverSave[2] = {32 + 714 + 14, 416 + 132 + 14};
constexpr int kOverAuto[2] = {32 + 884 + 14, 416 + 132 + 14};
constexpr int kOnText[2] = {300, 480};

// Over the save button, on the text, over the auto button, off the window.
std::vector<Input> AcrossTheButtons(std::vector<Input> more = {}) {
  std::vector<Input> inputs = {{0, Input::kCursor, 100, 100},
                               {350, Input::kCursor, kOverSave[0], kOverSave[1]},
                               {500, Input::kCursor, kOnText[0], kOnText[1]},
                               {650, Input::kCursor, kOverAuto[0], kOverAuto[1]},
                               {750, Input::kCursor, 100, 100}};
  inputs.insert(inputs.end(), more.begin(), more.end());
  return inputs;
}

// On the save button while the program goes to the back and comes again.
const std::vector<Input> kFocusAway = {{0, Input::kCursor, 100, 100},
                                       {300, Input::kCursor, kOverSave[0], kOverSave[1]},
                                       {450, Input::kFocus, 0},
                                       {650, Input::kFocus, 1}};

// The page is shown about 180 ms after the start.
const Page kPages[] = {
    {"StillCursor", "window", kReadingPage.c_str(), 700, {{0, Input::kCursor, 100, 100}}, true},
    {"DrawnOnBetweenTicks",
     "window",
     kPlainPage.c_str(),
     750,
     {{0, Input::kCursor, 100, 100}, {400, Input::kMark, 600, 100}, {517, Input::kMark, 200, 500}},
     true},
    {"ScriptLineBetweenWaits", "window", kFontBetweenWaits.c_str(), 800, {{0, Input::kCursor, 100, 100}}, true},
    {"CursorOverTheButtons",
     "window",
     kReadingPage.c_str(),
     800,
     {{0, Input::kCursor, 100, 100},
      {350, Input::kCursor, kOverSave[0], kOverSave[1]},
      {500, Input::kCursor, kOnText[0], kOnText[1]},
      {650, Input::kCursor, kOverAuto[0], kOverAuto[1]}},
     true},
    // A drawing over the button under the cursor and over another one: the
    // next pass draws both again.
    {"DrawnOverTheButtons",
     "window",
     kReadingPage.c_str(),
     750,
     {{0, Input::kCursor, kOverSave[0], kOverSave[1]},
      {400, Input::kMark, kOverSave[0] - 20, kOverSave[1] - 10},
      {517, Input::kMark, kOverAuto[0] - 20, kOverAuto[1] - 10}},
     true},
    {"ClickToTheNextPage",
     "window",
     kTwoPages.c_str(),
     850,
     {{0, Input::kCursor, kOnText[0], kOnText[1]}, {400, Input::kClick, kOnText[0], kOnText[1]}},
     true},
    {"WindowHiddenAndShown",
     "window",
     kPlainPage.c_str(),
     850,
     {{0, Input::kCursor, kOnText[0], kOnText[1]},
      {350, Input::kRightClick, kOnText[0], kOnText[1]},
      {600, Input::kClick, kOnText[0], kOnText[1]}},
     true},
    {"ChoiceUnderTheCursor",
     "window",
     kChoice.c_str(),
     700,
     {{0, Input::kCursor, 100, 100},
      {350, Input::kCursor, 120, 416 + 62 + 30 + 8},
      {500, Input::kCursor, 120, 416 + 62 + 60 + 8}},
     true},
    {"BacklogOpenedAndClosed",
     "window",
     kTwoPages.c_str(),
     1000,
     {{0, Input::kCursor, kOnText[0], kOnText[1]},
      {300, Input::kClick, kOnText[0], kOnText[1]},
      {500, Input::kWheelUp},
      {750, Input::kRightClick, kOnText[0], kOnText[1]}},
     true},
    {"CursorInATimedWait", "window", kTimedWait.c_str(), 850, AcrossTheButtons(), true},
    // The click on the prompt leaves the page at the pause after it.
    {"CursorAtAPause",
     "window",
     kReadingPage.c_str(),
     850,
     AcrossTheButtons({{250, Input::kClick, kOnText[0], kOnText[1]}}),
     true},
    {"CursorWhileTyping", "window", kTyping.c_str(), 850, AcrossTheButtons({{100, Input::kTextSpeed, 0}}), true},
    {"CursorInAButtonWait",
     "window",
     kButtonWait.c_str(),
     900,
     AcrossTheButtons({{250, Input::kCursor, 480, 180}, {420, Input::kCursor, 480, 262}}),
     true},
    {"CursorInASoundWait", "window", kSoundWait.c_str(), 850, AcrossTheButtons(), true},
    {"CursorInAFadeWait", "window", kFadeWait.c_str(), 850, AcrossTheButtons(), true},
    {"FocusAwayAtAPrompt", "window", kReadingPage.c_str(), 850, kFocusAway, true},
    {"FocusAwayInATimedWait", "window", kTimedWait.c_str(), 850, kFocusAway, true},
    // The tooltip off the frame goes with the cursor, where no particle falls yet.
    {"TooltipOffTheFrame",
     "window",
     kReadingPage.c_str(),
     700,
     {{0, Input::kCursor, 100, 100}, {300, Input::kCursor, kOverSave[0], kOverSave[1]}, {450, Input::kCursor, 100, 100}},
     true},
    // No background: no tick's redraw can be held.
    {"SystemSpriteAloneInAButtonWait",
     "window",
     kLampAloneButtons.c_str(),
     500,
     {{0, Input::kCursor, 100, 100}, {350, Input::kCursor, 480, 180}},
     false},
    {"SystemSpriteAloneOnATextPage", "window", kLampAlonePage.c_str(), 450, {{0, Input::kCursor, 100, 100}}, false},
    {"LayeredFaceAndPetals", "layered", kLayered.c_str(), 700, {{0, Input::kCursor, 100, 100}}, true},
    // A translucent background blends over what the base screen held: no
    // tick's redraw can keep any of it.
    {"TranslucentBackground", "translucent", kTranslucent.c_str(), 600, {{0, Input::kCursor, 100, 100}}, false},
};

class HeldRedrawTest : public AppTest, public ::testing::WithParamInterface<Page> {
 protected:
  void TearDown() override {
    g_bHoldTickRedraw = 1;
    AppTest::TearDown();
  }

  // The pictures of a kind of page, made once a process: every page writes
  // them again, and their coders are slow under the sanitizers.
  void WritePictures(const std::string& kind) {
    static std::map<std::string, std::vector<std::pair<std::string, std::vector<uint8_t>>>> made;
    auto& files = made[kind];
    if (files.empty()) files = MakePictures(kind);
    for (const auto& [path, bytes] : files) WriteFile(path, bytes);
  }
  static std::vector<std::pair<std::string, std::vector<uint8_t>>> MakePictures(const std::string& kind) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    const auto add = [&files](std::string path, std::vector<uint8_t> bytes) {
      files.emplace_back(std::move(path), std::move(bytes));
    };
    add("grp/bg.bmp", imgw::WriteBmp24(PagePattern(1024, 600, 11, true), false));
    std::vector<imgw::Picture> cels;
    for (int i = 0; i < 4; ++i) cels.push_back(PagePattern(96, 96, 40 * i, false));
    add("grp/lamp.abm", imgw::WriteAbmKind3(cels, {imgw::Sequence{0, {0, 1, 2, 3}}}));
    if (kind == "window") {
      add("grp/keeper.abm", imgw::WriteAbm32(PagePattern(300, 420, 5, false)));
      add("grp/frame.abm", imgw::WriteAbm32(PageFrame(960, 170)));
      add("grp/pp.abm", imgw::WriteAbm32(PagePattern(24, 96, 90, false)));
      add("grp/fp.abm", imgw::WriteAbm32(PagePattern(24, 96, 120, false)));
      add("grp/bsave.abm", imgw::WriteAbm32(PagePattern(28, 84, 150, false)));
      add("grp/bauto.abm", imgw::WriteAbm32(PagePattern(28, 84, 180, false)));
      add("grp/tsave.abm", imgw::WriteAbm32(PagePattern(96, 26, 60, false)));
      add("grp/tauto.abm", imgw::WriteAbm32(PagePattern(96, 26, 210, false)));
      add("grp/wb.abm", imgw::WriteAbm32(PagePattern(200, 120, 33, false)));
      // Longer than any page runs: the waits on them last to the close.
      wave::Form form;
      form.data = wave::Bytes16(PcmTone(2, 22050, 22050 * 5));
      const std::vector<uint8_t> tone = wave::Build(form);
      add("SE/chime.wav", tone);
      add("BGM/night.wav", tone);
    } else if (kind == "layered") {
      // A base of two frames; a mouth that rests for a random while between plays.
      const std::vector<imgw::LayerFrame> frames = {
          {0, 0, PagePattern(120, 120, 3, false), 0},   {0, 0, PagePattern(120, 120, 70, false), 0},
          {40, 70, PagePattern(30, 20, 9, true), 1},    {40, 70, PagePattern(30, 20, 99, true), 1},
          {40, 70, PagePattern(30, 20, 150, true), 1},
      };
      add("grp/face.abm", imgw::WriteAbmKind2(120, 120, frames, {{0, {0, 1}}, {1, {3, 4, 0}}}));
    } else {
      add("grp/veil.abm", imgw::WriteAbm32(PagePattern(1024, 600, 30, false)));
    }
    return files;
  }

  void Schedule(const std::vector<Input>& inputs, uint32_t start) {
    for (const Input& in : inputs) {
      plat::HeadlessPlatform& p = Platform();
      p.At(start + in.at, [&p, in] {
        POINT c{in.x, in.y};
        switch (in.kind) {
          case Input::kCursor:
            p.ClientToScreen(g_hMainWnd, &c);
            p.SetCursor(c.x, c.y);
            break;
          case Input::kClick:
          case Input::kRightClick: {
            const int button = in.kind == Input::kClick ? 0 : 1;
            p.SetMouseButton(button, true);
            p.At(p.Now() + 50, [&p, button] { p.SetMouseButton(button, false); });
            break;
          }
          case Input::kWheelUp:
            p.Wheel(120);
            break;
          case Input::kFocus:
            p.Activate(in.x != 0);
            break;
          case Input::kTextSpeed:
            g_nTextSpeed = in.x;
            break;
          case Input::kMark: {
            CBuffer front;
            VsMakeView(g_pVsFront, &front);
            FillRectBuf(&front, in.x, in.y, 40, 30, 0x00FF00FF);
            BlitToWindow(in.x, in.y, in.x, in.y, 40, 30, nullptr);
            break;
          }
        }
      });
    }
  }

  struct Frames {
    std::vector<uint64_t> digests;  // each presented frame unlike the one before
    int held = 0;                   // of them, shown after a held redraw
    bool ended = false;             // the program ended as it should
  };

  // Runs the page in a child process, which starts where this one stands:
  // both runs of a page begin from the same state of the program, and from
  // a game folder without saved files (read text has a colour of its own).
  Frames Run(const Page& page, bool hold) {
    std::filesystem::remove_all(TempDir() + "/save");
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      const Frames f = RunHere(page, hold);
      const size_t n = f.digests.size();
      bool ok = write(fds[1], &n, sizeof n) == sizeof n && write(fds[1], &f.held, sizeof f.held) == sizeof f.held;
      ok = ok && write(fds[1], f.digests.data(), n * sizeof(uint64_t)) == static_cast<ssize_t>(n * sizeof(uint64_t));
      _exit(ok && f.ended ? 0 : 1);
    }
    close(fds[1]);
    Frames f;
    size_t n = 0;
    if (read(fds[0], &n, sizeof n) == sizeof n && read(fds[0], &f.held, sizeof f.held) == sizeof f.held) {
      f.digests.resize(n);
      size_t got = 0;
      while (got < n * sizeof(uint64_t)) {
        const ssize_t r = read(fds[0], reinterpret_cast<char*>(f.digests.data()) + got, n * sizeof(uint64_t) - got);
        if (r <= 0) break;
        got += static_cast<size_t>(r);
      }
      f.digests.resize(got / sizeof(uint64_t));
    }
    close(fds[0]);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    f.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return f;
  }

  Frames RunHere(const Page& page, bool hold) {
    g_bHoldTickRedraw = hold ? 1 : 0;
    Frames f;
    PresentedFrames frames(Platform(), [&f](uint64_t digest) {
      f.digests.push_back(digest);
      if (HeldTickRegion()) ++f.held;
    });
    const uint32_t start = Platform().Now();
    Schedule(page.inputs, start);
    Platform().At(start + page.runMs, [this] { Platform().Close(); });
    Platform().ExpectBox(IDOK);
    f.ended = QelMain() == 0;
    frames.Finish();
    return f;
  }
};

TEST_P(HeldRedrawTest, ShowsTheFramesOfTheWholeRedraw) {
  const Page& page = GetParam();
  WritePictures(page.pictures);
  WriteStartScript(page.script);
  const Frames whole = Run(page, false);
  const Frames held = Run(page, true);
  ASSERT_TRUE(whole.ended && held.ended);
  EXPECT_EQ(whole.held, 0);
  ASSERT_GT(whole.digests.size(), 10u);
  ASSERT_EQ(held.digests.size(), whole.digests.size());
  for (size_t i = 0; i < whole.digests.size(); ++i) ASSERT_EQ(held.digests[i], whole.digests[i]) << "frame " << i;
  if (page.held) {
    EXPECT_GT(held.held, 5);
  } else {
    EXPECT_EQ(held.held, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, HeldRedrawTest, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<Page>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A still page at a choice: no tick redraws it, the hover pass alone draws
// the buttons' looks, and a tooltip off the window's frame must go with the
// cursor as one on it does.
class StillPageTooltipTest : public AppTest {};

TEST_F(StillPageTooltipTest, ATooltipOffTheFrameGoesWithTheCursor) {
  WriteFile("grp/bg.bmp", imgw::WriteBmp24(PagePattern(1024, 600, 11, true), false));
  WriteFile("grp/frame.abm", imgw::WriteAbm32(PageFrame(960, 170)));
  WriteFile("grp/bsave.abm", imgw::WriteAbm32(PagePattern(28, 84, 150, false)));
  WriteFile("grp/tsave.abm", imgw::WriteAbm32(PagePattern(96, 26, 60, false)));
  // A window without prompt icons: nothing moves but what the cursor does.
  WriteStartScript("mode(1)\nspr(4)\nfnt(22, 16777215, 2, 0)\nbgon(\"bg\", 0, 0)\nud(0)\n"
                   "wnd(1)\nwnd(0, 2, 32, 416)\nwnd(0, 6, \"frame\", 0, 0)\nwnd(0, 4, 40, 62, 8, 0, 3, 38)\n"
                   "wnd(0, 9, \"bsave\", \"savemenu\", 714, 132, \"tsave\", 680, -40)\nwndon(0)\n"
                   "上まで行くかい？\n/上まで行く/火のそばで待つ//\npause\n");
  std::vector<std::vector<uint32_t>> seen;
  PresentedFrames frames(Platform(), [&](uint64_t) {
    int w = 0, h = 0;
    seen.push_back(Platform().CapturedFrame(&w, &h));
  });
  const uint32_t start = Platform().Now();
  std::vector<uint32_t> before, over;
  const auto cursor = [this](int x, int y) {
    POINT c{x, y};
    Platform().ClientToScreen(g_hMainWnd, &c);
    Platform().SetCursor(c.x, c.y);
  };
  Platform().At(start, [&] { cursor(100, 100); });
  Platform().At(start + 400, [&] {
    before = seen.back();
    cursor(kOverSave[0], kOverSave[1]);
  });
  Platform().At(start + 500, [&] {
    over = seen.back();
    cursor(100, 100);
  });
  Platform().At(start + 600, [this] { Platform().Close(); });
  Platform().ExpectBox(IDOK);
  EXPECT_EQ(QelMain(), 0);
  frames.Finish();
  ASSERT_FALSE(before.empty());
  EXPECT_NE(over, before) << "the hover look and the tooltip";
  EXPECT_EQ(seen.back(), before);
}

}  // namespace
