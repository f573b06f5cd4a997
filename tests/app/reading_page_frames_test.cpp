// The reading page as the player sees it for most of a game: a background,
// a still and an animated sprite, falling snow and a framed, half-transparent
// window with its buttons and a page of text waiting for a click. Every
// frame shown over three virtual seconds is summed up in one digest, taken
// once from the composition as it was first written: the work the frame
// does may change, the pixels it shows may not.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "tests/app/app_test_fixture.h"
#include "tests/app/page_pictures.h"
#include "tests/app/presented_frames.h"
#include "tools/imgwrite/image_writer.h"

namespace {

class ReadingPageFramesTest : public AppTest {
 protected:
  void WritePage() {
    WriteFile("grp/bg.bmp", imgw::WriteBmp24(PagePattern(1024, 600, 11, true), false));
    WriteFile("grp/keeper.abm", imgw::WriteAbm32(PagePattern(300, 420, 5, false)));
    std::vector<imgw::Picture> cels;
    for (int i = 0; i < 4; ++i) cels.push_back(PagePattern(96, 96, 40 * i, false));
    WriteFile("grp/lamp.abm", imgw::WriteAbmKind3(cels, {imgw::Sequence{0, {0, 1, 2, 3}}}));
    WriteFile("grp/frame.abm", imgw::WriteAbm32(PageFrame(960, 170)));
    WriteFile("grp/pp.abm", imgw::WriteAbm32(PagePattern(24, 96, 90, false)));
    WriteFile("grp/fp.abm", imgw::WriteAbm32(PagePattern(24, 96, 120, false)));
    WriteFile("grp/bsave.abm", imgw::WriteAbm32(PagePattern(28, 84, 150, false)));
    WriteFile("grp/bauto.abm", imgw::WriteAbm32(PagePattern(28, 84, 180, false)));
    WriteStartScript(
        "mode(1)\nspr(4)\nfnt(22, 16777215, 2, 0)\nbgon(\"bg\", 0, 0)\n"
        "chon(3, \"lamp\", 82, 120, 0, 0)\nchon(1, \"keeper\", 330, 80, 0, 0)\nud(0)\nfall(1)\n"
        "wnd(1)\nwnd(0, 2, 32, 416)\nwnd(0, 6, \"frame\", 0, 0)\nwnd(0, 4, 40, 62, 8, 0, 3, 38)\n"
        "wnd(0, 7, \"fp\", -1, -1)\nwnd(0, 8, \"pp\")\n"
        "wnd(0, 9, \"bsave\", \"savemenu\", 714, 132)\nwnd(0, 9, \"bauto\", \"automode\", 884, 132)\n"
        "wndon(0)\n[灯台守]「今夜も、よく冷える。こんな夜には、船乗りたちが灯をたよりに帰ってくるのだ。」\n\n"
        "pause\n");
  }

  struct Digest {
    uint64_t hash = 14695981039346656037ull;
    int frames = 0;  // distinct in a row
  };

  // Runs the page for three virtual seconds after it is shown, then closes;
  // every presented frame unlike the one before counts, the last one too.
  Digest Run() {
    Digest d;
    PresentedFrames frames(Platform(), [&](uint64_t) {
      int w = 0, h = 0;
      const std::vector<uint32_t> frame = Platform().CapturedFrame(&w, &h);
      // Summed in a local over a plain pointer: this loop runs over every
      // pixel of every frame, and the sanitizers check each access to memory
      // that others can reach.
      uint64_t hash = d.hash;
      const uint32_t* px = frame.data();
      for (size_t at = 0, n = frame.size(); at < n; ++at)
        for (int i = 0; i < 4; ++i) hash = (hash ^ ((px[at] >> (8 * i)) & 0xFF)) * 1099511628211ull;
      d.hash = hash;
      ++d.frames;
    });
    const uint32_t start = Platform().Now();
    Platform().At(start + 3000, [this] { Platform().Close(); });
    Platform().ExpectBox(IDOK);
    EXPECT_EQ(QelMain(), 0);
    frames.Finish();
    return d;
  }
};

TEST_F(ReadingPageFramesTest, EveryFrameOfTheWindowedPageIsAsFirstComposed) {
  WritePage();
  const Digest d = Run();
  EXPECT_EQ(d.frames, 92);
  EXPECT_EQ(d.hash, 10773230824808934685u);
}

}  // namespace
