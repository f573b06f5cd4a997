// The message-window and backlog commands run from scripts: making windows
// and setting their fields, frames, prompt icons and buttons; the backlog
// view's record; the fades of wndon and wndoff; cls.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "frame/app_frame.h"
#include "frame/key_manager.h"
#include "frame/window.h"
#include "platform/sjis.h"
#include "scenario/script/args.h"
#include "scenario/script/interpreter.h"
#include "scenario/window/msg_window_table.h"
#include "scenario/message/pending.h"
#include "scenario/saved/settings.h"
#include "scenario/commands/window_commands.h"
#include "tests/scenario/picture_test_fixture.h"

namespace {

// Window procedure for the test windows: every message goes straight to the platform's default
// handler.
LRESULT PlainProc(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  return plat::Get().DefWindowProc(hwnd, msg, w, l);
}

// Concatenates glyph n times; an n of 0 or less gives an empty string.
std::string Repeat(const char* glyph, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += glyph;
  return out;
}

class WindowCommandsTest : public PictureTest {
 protected:
  // Font size 20 is the one the backlog's lines-per-page count is worked out from in
  // WblSetsTheBacklogRecord. The old font size and opacity are kept so TearDown can put them back.
  void SetUp() override {
    PictureTest::SetUp();
    m_nOldFontSize = g_nFontSize;
    m_nOldOpacity = g_nWindowOpacity;
    g_nFontSize = 20;
    MakeBacklogWindow();
  }
  void TearDown() override {
    // The message windows and the backlog window are freed before the globals are restored and the
    // base fixture tears down.
    FreeMsgWindows();
    FreeBacklogWindow();
    g_nFontSize = m_nOldFontSize;
    g_nWindowOpacity = m_nOldOpacity;
    PictureTest::TearDown();
  }
  static CMsgWindow& Window(int i) { return *g_ppMsgWnd[i]; }
  // Counts a window's buttons by following m_pNext from m_pButtons until null.
  static int ButtonCount(const CMsgWindow& w) {
    int n = 0;
    for (const CSpriteHead* b = w.m_pButtons; b; b = b->m_pNext) ++n;
    return n;
  }
  // One window, shown as `shown`, at (100, 400), 300 x 120.
  void OneWindow(int shown) {
    // wnd(1,0) replaces every window with one, which starts at m_nShown 2, so the state a case
    // needs is written directly afterwards.
    RunLines("wnd(1,0)\nwnd(0,1,300,120)\nwnd(0,2,100,400)");
    Window(0).m_nShown = static_cast<uint8_t>(shown);
  }
  // Runs the line; the milliseconds it took.
  uint32_t Timed(const std::string& line, ScriptTrace* trace = nullptr) {
    // The elapsed time is the unsigned difference of Platform().Now() after and before the line.
    // The trace is copied out only when a pointer is given.
    const uint32_t start = Platform().Now();
    ScriptTrace t = RunLines(line);
    if (trace) *trace = t;
    return Platform().Now() - start;
  }
  static bool SameScreens(const VirtualScreen* a, const VirtualScreen* b) {
    // Compares the whole kVsWidth x kVsHeight screen, 4 bytes a pixel.
    return std::memcmp(a->m_pBits, b->m_pBits, size_t{kVsWidth} * kVsHeight * 4) == 0;
  }

 private:
  int m_nOldFontSize = 0;
  int m_nOldOpacity = 0;
};

TEST_F(WindowCommandsTest, WndMakesTheWindows) {
  struct Case {
    const char* line;
    int count;
    bool box;
  };
  // Function 0 makes the windows, each starting at m_nShown 2 with window 0 current. The counts 0
  // and -5 raise a box, yet still end with one window; the 4 made by the case before are gone.
  const Case cases[] = {
      {"wnd(3,0)", 3, false},
      {"wnd(2,3)", 2, false},  // every function without a meaning makes windows
      {"wnd(4,10)", 4, false},
      {"wnd(0,0)", 1, true},
      {"wnd(-5,0)", 1, true},
  };
  for (const Case& c : cases) {
    if (c.box) ExpectBoxes(1);
    ScriptTrace t = RunLines(c.line);
    ASSERT_EQ(g_nMsgWndCount, c.count) << c.line;
    EXPECT_EQ(g_nCurMsgWnd, 0) << c.line;
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(Window(i).m_nShown, 2) << c.line;
    ASSERT_EQ(t.boxes.size(), c.box ? 1u : 0u) << c.line;
    if (c.box) {
      EXPECT_EQ(t.boxes[0].caption, "デバッグ");
      EXPECT_EQ(t.boxes[0].text, "wnd 数指定に 0 以下は渡せません。");
    }
  }
  // A count no game needs changes nothing.
  ExpectBoxes(1);
  // The count of 1 left by the last case must survive the oversized request.
  ScriptTrace t = RunLines("wnd(2000000000,0)");
  ASSERT_EQ(t.boxes.size(), 1u);
  EXPECT_EQ(t.boxes[0].text, "wnd 数指定が大きすぎます。");
  EXPECT_EQ(g_nMsgWndCount, 1);
}

TEST_F(WindowCommandsTest, WndSetsTheFieldsOfOneWindowOrOfAll) {
  g_nWindowOpacity = 180;
  // Only window 1 is addressed. Function 1 sets width and height, 2 the position (a negative x is
  // kept), 4 the origin, cursor, gaps and page sizes, and 5 the inner rectangle and fill. The fill
  // 0x123456 splits into the bytes 0x12, 0x34, 0x56, while opacity comes from g_nWindowOpacity,
  // 180.
  RunLines("wnd(2,0)\nwnd(1,1,300,120)\nwnd(1,2,-10,400)\nwnd(1,4,12,8,4,1,3,22)\n"
           "wnd(1,5,5,6,200,100,0x123456)");
  const CMsgWindow& w = Window(1);
  EXPECT_EQ(w.m_nW, 300);
  EXPECT_EQ(w.m_nH, 120);
  EXPECT_EQ(w.m_nX, -10);
  EXPECT_EQ(w.m_nY, 400);
  EXPECT_EQ(w.m_nOriginX, 12);
  EXPECT_EQ(w.m_nCursorX, 12);
  EXPECT_EQ(w.m_nOriginY, 8);
  EXPECT_EQ(w.m_nCursorY, 8);
  EXPECT_EQ(w.m_nLineGap, 4);
  EXPECT_EQ(w.m_nCharGap, 1);
  EXPECT_EQ(w.m_nLinesPerPage, 3);
  EXPECT_EQ(w.m_nCharsPerLine, 22);
  EXPECT_EQ(w.m_nInnerX, 5);
  EXPECT_EQ(w.m_nInnerY, 6);
  EXPECT_EQ(w.m_nInnerW, 200);
  EXPECT_EQ(w.m_nInnerH, 100);
  EXPECT_EQ(w.m_abFill[0], 0x12);
  EXPECT_EQ(w.m_abFill[1], 0x34);
  EXPECT_EQ(w.m_abFill[2], 0x56);
  EXPECT_EQ(w.m_nOpacity, 180);
  EXPECT_EQ(Window(0).m_nW, 0);
  // Index -1 applies the function to every window.
  RunLines("wnd(-1,2,7,8)");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Window(i).m_nX, 7) << i;
    EXPECT_EQ(Window(i).m_nY, 8) << i;
  }
}

TEST_F(WindowCommandsTest, BadWindowIndexesShowTheirMessageAndChangeNothing) {
  struct Case {
    const char* line;
    const char* text;
  };
  // With two windows made, indexes 2, 5 and -2 are out of range for wnd, and 2 and -1 for cls;
  // function 9 also refuses -1. Each case raises one box, and no window gains a width or a button.
  const Case cases[] = {
      {"wnd(2,1,50,60)", "wnd コマンドのウィンドウ番号指定が間違っています。"},
      {"wnd(-2,2,50,60)", "wnd コマンドのウィンドウ番号指定が間違っています。"},
      {"wnd(5,9,\"btn\")", "wnd コマンドのウィンドウ番号指定が間違っています。"},
      {"cls(2)", "cls コマンドのウィンドウ番号指定が間違っています。"},
      {"cls(-1)", "cls コマンドのウィンドウ番号指定が間違っています。"},
      // Buttons are added to one window at a time: -1 names none.
      {"wnd(-1,9,\"btn\",\"x\")", "wnd コマンドのウィンドウ番号指定が間違っています。"},
  };
  WritePicture("btn", 40, 60);
  RunLines("wnd(2,0)");
  for (const Case& c : cases) {
    ExpectBoxes(1);
    ScriptTrace t = RunLines(c.line);
    ASSERT_EQ(t.boxes.size(), 1u) << c.line;
    EXPECT_EQ(t.boxes[0].caption, "デバッグ");
    EXPECT_EQ(t.boxes[0].text, c.text) << c.line;
    for (int i = 0; i < g_nMsgWndCount; ++i) {
      EXPECT_EQ(Window(i).m_nW, 0) << c.line;
      EXPECT_EQ(ButtonCount(Window(i)), 0) << c.line;
    }
  }
}

TEST_F(WindowCommandsTest, FramesGrowTheWindowAndAnEmptyNameFreesThem) {
  WritePicture("frame", 400, 150);
  // A 400 x 150 frame on a 300 x 200 window: the width grows to 400 and the height stays 200,
  // since 150 is less. Only window 0 gets the frame.
  RunLines("wnd(2,0)\nwnd(-1,1,300,200)\nwnd(0,6,\"frame\",5,6)");
  CMsgWindow& w = Window(0);
  EXPECT_STREQ(w.m_Frame.m_szName, "frame");
  EXPECT_EQ(w.m_Frame.m_nX, 5);
  EXPECT_EQ(w.m_Frame.m_nY, 6);
  EXPECT_EQ(w.m_nW, 400);  // grown to the picture
  EXPECT_EQ(w.m_nH, 200);  // already taller
  EXPECT_EQ(Window(1).m_Frame.m_szName[0], '\0');

  // An empty name frees the frame, clearing its name, pixels and width.
  RunLines("wnd(0,6,\"\")");
  EXPECT_EQ(w.m_Frame.m_szName[0], '\0');
  EXPECT_EQ(w.m_Frame.m_pPixels, nullptr);
  EXPECT_EQ(w.m_Frame.m_nWidth, 0);

  RunLines("wnd(-1,6,\"frame\",1,2)");
  for (int i = 0; i < 2; ++i) {
    EXPECT_STREQ(Window(i).m_Frame.m_szName, "frame") << i;
    EXPECT_EQ(Window(i).m_Frame.m_nY, 2) << i;
  }
  // A picture that cannot be loaded is reported and changes nothing.
  ExpectBoxes(1);
  // The frame must still hold the name and the x of 1 from the -1 line above.
  ScriptTrace t = RunLines("wnd(0,6,\"missing\",9,9)");
  EXPECT_EQ(t.boxes.size(), 1u);
  EXPECT_STREQ(w.m_Frame.m_szName, "frame");
  EXPECT_EQ(w.m_Frame.m_nX, 1);
}

TEST_F(WindowCommandsTest, PromptIconsHaveSquareCels) {
  // fp is 16 x 64, so square 16 x 16 cels give four and m_nLastCel 3. wide is 32 x 16, which makes
  // one cel.
  WritePicture("fp", 16, 64);
  WritePicture("wide", 32, 16);
  struct Case {
    const char* line;
    int x, y, mode, lastCel;
  };
  const Case cases[] = {
      {"wnd(0,7,\"fp\",100,50)", 100, 50, 0, 3},
      {"wnd(0,7,\"fp\",100,-1)", 100, -1, -1, 3},
      {"wnd(0,7,\"fp\",-1,20)", -1, 20, -1, 3},
      {"wnd(0,7,\"wide\",3,4)", 3, 4, 0, 0},  // wider than tall: one cel
  };
  RunLines("wnd(1,0)");
  CMsgWindow& w = Window(0);
  for (const Case& c : cases) {
    // The cel is set to 2 before each case to show the command resets it to 0. An x or y of -1
    // sets m_nFpMode to -1, otherwise it is 0.
    w.m_FpIcon.m_nCel = 2;
    RunLines(c.line);
    EXPECT_EQ(w.m_FpIcon.m_nX, c.x) << c.line;
    EXPECT_EQ(w.m_FpIcon.m_nY, c.y) << c.line;
    EXPECT_EQ(w.m_nFpMode, c.mode) << c.line;
    EXPECT_EQ(w.m_FpIcon.m_nLastCel, c.lastCel) << c.line;
    EXPECT_EQ(w.m_FpIcon.m_nCel, 0) << c.line;
  }
  // Function 8 sets the other icon, m_PpIcon, with the same cel rule; index -1 reaches window 0 as
  // well.
  RunLines("wnd(0,8,\"fp\")");
  EXPECT_STREQ(w.m_PpIcon.m_szName, "fp");
  EXPECT_EQ(w.m_PpIcon.m_nLastCel, 3);
  RunLines("wnd(-1,8,\"wide\")");
  EXPECT_EQ(w.m_PpIcon.m_nLastCel, 0);
}

TEST_F(WindowCommandsTest, WindowButtonsWithCommandsAndTooltips) {
  WritePicture("btn", 40, 60);
  WritePicture("tip", 50, 10);
  // Buttons are kept in script order. m_pButtons is the first one added, with its tooltip; its
  // m_pNext is the second, which has none.
  RunLines("wnd(2,0)\nwnd(0,9,\"btn\",\"automode\",10,20,\"tip\",30,40)\nwnd(0,9,\"btn\",\"skip\",60,20)");
  CMsgWindow& w = Window(0);
  ASSERT_EQ(ButtonCount(w), 2);
  EXPECT_EQ(ButtonCount(Window(1)), 0);
  const CButton& first = *w.m_pButtons;
  EXPECT_STREQ(first.m_szName, "btn");
  EXPECT_STREQ(first.m_szCommand, "automode");
  EXPECT_EQ(first.m_nX, 10);
  EXPECT_EQ(first.m_nY, 20);
  EXPECT_EQ(first.m_nLastCel, 2);
  EXPECT_EQ(first.m_nCel, 0);
  EXPECT_EQ(first.m_bPressed, 0);
  ASSERT_NE(first.m_pTooltip, nullptr);
  EXPECT_STREQ(first.m_pTooltip->m_szName, "tip");
  EXPECT_EQ(first.m_pTooltip->m_nClass, 1);
  EXPECT_EQ(first.m_pTooltip->m_nLastCel, 0);
  EXPECT_EQ(first.m_pTooltip->m_nX, 30);
  EXPECT_EQ(first.m_pTooltip->m_nY, 40);
  const CButton& second = *static_cast<const CButton*>(first.m_pNext);
  EXPECT_STREQ(second.m_szCommand, "skip");
  EXPECT_EQ(second.m_nX, 60);
  EXPECT_EQ(second.m_pTooltip, nullptr);

  // An empty name frees the whole button list.
  RunLines("wnd(0,9,\"\")");
  EXPECT_EQ(w.m_pButtons, nullptr);
  // A button without its picture is not made.
  ExpectBoxes(1);
  RunLines("wnd(0,9,\"missing\",\"skip\")");
  EXPECT_EQ(w.m_pButtons, nullptr);
}

// A window's frame, icons, buttons and tooltips are saved by name, kept to
// 15 bytes: a longer name is reported once for each picture a command sets,
// also when every window takes it.
TEST_F(WindowCommandsTest, PictureNamesLongerThanASaveKeepsAreReported) {
  const std::string longer = "sixteen_bytes_16";
  WritePicture(longer, 16, 16);
  WritePicture("fifteen_bytes15", 16, 16);
  // fifteen_bytes15 is exactly 15 bytes and is set first as frame, button and tooltip; the other
  // name is 16 bytes, one over.
  RunLines("wnd(2,0)\nwnd(-1,6,\"fifteen_bytes15\")\nwnd(0,9,\"fifteen_bytes15\",\"x\",0,0,\"fifteen_bytes15\")");
  const struct {
    std::string line;
    size_t boxes;
  } cases[] = {
      {"wnd(-1,6,\"" + longer + "\",0,0)", 1},
      {"wnd(0,7,\"" + longer + "\",0,0)", 1},
      {"wnd(-1,8,\"" + longer + "\")", 1},
      {"wnd(0,9,\"" + longer + "\",\"x\",0,0)", 1},
      {"wnd(0,9,\"fifteen_bytes15\",\"x\",0,0,\"" + longer + "\",0,0)", 1},
      {"wnd(0,9,\"" + longer + "\",\"x\",0,0,\"" + longer + "\",0,0)", 2},
  };
  const std::string text =
      "画像名「 " + longer + " 」が 15 バイトを超えています。セーブデータには先頭の 15 バイトしか残りません。";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The box count follows the long names a command sets. A frame for every window still gives
    // one box, a long button or tooltip name one each, and both long gives two.
    ExpectBoxes(c.boxes);
    const ScriptTrace t = RunLines(c.line);
    ASSERT_EQ(t.boxes.size(), c.boxes);
    for (const auto& box : t.boxes) {
      EXPECT_EQ(box.caption, "デバッグ");
      EXPECT_EQ(box.text, text);
    }
  }
  // Window 1's frame kept the first 15 bytes of the long name from the -1 case.
  EXPECT_EQ(std::string(Window(1).m_Frame.m_szName), longer.substr(0, 15));
}

TEST_F(WindowCommandsTest, AButtonCommandIsCutBetweenCharacters) {
  WritePicture("btn", 40, 60);
  struct Case {
    std::string command;  // UTF-8
    size_t kept;          // Shift-JIS bytes
  };
  const std::string a = reinterpret_cast<const char*>(u8"あ");
  // The limit is 203 Shift-JIS bytes. Each あ takes 2, so 110 of them (220 bytes) are cut at 202:
  // the 102nd character would end at byte 204. A leading a makes 1 + 202 = 203.
  const Case cases[] = {
      {Repeat("a", 203), 203},
      {Repeat("a", 250), 203},
      {Repeat(a.c_str(), 110), 202},  // no half of the 102nd character
      {"a" + Repeat(a.c_str(), 110), 203},
  };
  RunLines("wnd(1,0)");
  for (const Case& c : cases) {
    // The buttons are freed before each case so m_pButtons is the one just made.
    RunLines("wnd(0,9,\"\")");
    WriteScript("main", "::START\nwnd(0,9,\"btn\",\"" + c.command + "\")\n::END\n");
    Load("main");
    Run(1);
    ASSERT_NE(Window(0).m_pButtons, nullptr);
    // The stored command is compared with the UTF-8 text converted by plat::Utf8ToSjis and then
    // cut, so the counts are in Shift-JIS bytes.
    EXPECT_EQ(std::string(Window(0).m_pButtons->m_szCommand), plat::Utf8ToSjis(c.command).substr(0, c.kept));
  }
}

TEST_F(WindowCommandsTest, WblSetsTheBacklogRecord) {
  WritePicture("frame", 1100, 50);
  WritePicture("btn", 40, 60);
  // wbl sets the backlog window: function 6 adds the frame, 1100 wide, so the width grows from
  // 800, and 9 sets one backlog button by index. The lines for 3, 7, 8 and 10 that follow leave
  // every field checked here alone.
  RunLines("wbl(1,800,600)\nwbl(2,10,20)\nwbl(4,40,24,3,1,99,30)\nwbl(5,1,2,3,4,0xABCDEF,128)\n"
           "wbl(6,\"frame\",7,8)\nwbl(9,\"btn\",2,100,200)\nwbl(3,5,5)\nwbl(7,5,5)\nwbl(8,5,5)\nwbl(10,5,5)");
  const CMsgWindow& b = *g_pBacklogWnd;
  EXPECT_EQ(b.m_nX, 10);
  EXPECT_EQ(b.m_nY, 20);
  EXPECT_EQ(b.m_nW, 1100);  // grown to the frame
  EXPECT_EQ(b.m_nH, 600);
  EXPECT_EQ(b.m_nOriginX, 40);
  EXPECT_EQ(b.m_nCursorX, 40);
  EXPECT_EQ(b.m_nOriginY, 24);
  EXPECT_EQ(b.m_nLineGap, 3);
  EXPECT_EQ(b.m_nCharGap, 1);
  EXPECT_EQ(b.m_nCharsPerLine, 30);
  EXPECT_EQ(b.m_nLinesPerPage, 24);  // (600 - 2 x 24) / (3 + 20)
  EXPECT_EQ(b.m_nInnerW, 3);
  EXPECT_EQ(b.m_abFill[0], 0xAB);
  EXPECT_EQ(b.m_abFill[2], 0xEF);
  EXPECT_EQ(b.m_nOpacity, 128);
  EXPECT_EQ(b.m_Frame.m_nX, 7);
  // Button slot 2 alone gets the picture; slots 0, 1, 3 and 4 keep empty names.
  const CButton& button = *g_apBacklogBtn[2];
  EXPECT_STREQ(button.m_szName, "btn");
  EXPECT_EQ(button.m_nX, 100);
  EXPECT_EQ(button.m_nY, 200);
  EXPECT_EQ(button.m_nLastCel, 2);
  for (int i : {0, 1, 3, 4}) EXPECT_EQ(g_apBacklogBtn[i]->m_szName[0], '\0') << i;
  // No such button: the author is told, and nothing changes.
  ExpectBoxes(2);
  // Indexes 5 and -1 lie outside the backlog buttons. Each raises one box, and button 2 keeps its
  // x of 100.
  const ScriptTrace t = RunLines("wbl(9,\"btn\",5,1,1)\nwbl(9,\"btn\",-1,1,1)");
  ASSERT_EQ(t.boxes.size(), 2u);
  for (const ScriptTrace::Box& box : t.boxes) {
    EXPECT_EQ(box.caption, "デバッグ");
    EXPECT_EQ(box.text, "wbl コマンドのボタン番号指定が間違っています。");
  }
  EXPECT_EQ(button.m_nX, 100);
  for (int i : {0, 1, 3, 4}) EXPECT_EQ(g_apBacklogBtn[i]->m_szName[0], '\0') << i;

  // Without a line height the page keeps its count.
  RunLines("wbl(4,40,24,-20,0,0,30)");
  EXPECT_EQ(b.m_nLinesPerPage, 24);
}

TEST_F(WindowCommandsTest, WblZeroOpensTheBacklogByTheWheel) {
  plat::WindowDesc d;
  d.className = "QEL";
  d.width = 1024;
  d.height = 600;
  d.proc = PlainProc;
  // The main window is swapped for one made here so the posted message can be found in the queue;
  // the old handle is put back at the end.
  const HWND old = g_hMainWnd;
  g_hMainWnd = Platform().CreateWindow(d);
  RunLines("wbl(0)");
  plat::Message msg;
  bool found = false;
  // The message must reach g_hMainWnd with wParam 0x10000 (high word 1, low word 0) and lParam 0.
  while (Platform().PeekMessage(&msg))
    if (msg.message == WM_MOUSEWHEEL) {
      found = true;
      EXPECT_EQ(msg.hwnd, g_hMainWnd);
      EXPECT_EQ(msg.wParam, 0x10000u);
      EXPECT_EQ(msg.lParam, 0);
    }
  EXPECT_TRUE(found);
  Platform().DestroyWindow(g_hMainWnd);
  g_hMainWnd = old;
}

TEST_F(WindowCommandsTest, WndonFadesTheWindowIn) {
  MakeScreens();
  WritePicture("frame", 300, 120);
  // One hidden window (2) at (100, 400), 300 x 120, with a frame of the same size.
  OneWindow(2);
  RunLines("wnd(0,6,\"frame\",0,0)");
  uint32_t pendingMidway = 0;
  // Sampled 50 ms in: the fade must still hold the effect wait.
  Platform().At(Platform().Now() + 50, [&] { pendingMidway = g_nPending; });
  ScriptTrace t;
  // wndon(200) takes at least 200 ms and ends before 300. It then clears the wait and leaves the
  // window shown (1) with saving and loading on.
  const uint32_t ms = Timed("wndon(200)", &t);
  EXPECT_GE(ms, 200u);
  EXPECT_LT(ms, 300u);
  EXPECT_EQ(pendingMidway, PND_EFFECT);
  EXPECT_EQ(t.pending, 0u);
  EXPECT_EQ(Window(0).m_nShown, 1);
  EXPECT_EQ(m_Core.m_bSaveEnabled, 1);
  EXPECT_EQ(m_Core.m_bLoadEnabled, 1);
  // The window is on the front screen; the scene and clean screens are without it.
  EXPECT_EQ(PixelAt(g_pVsFront, 150, 450), 0xC08040u);
  EXPECT_EQ(PixelAt(g_pVsScene, 150, 450), 0u);
  EXPECT_TRUE(SameScreens(g_pVsClean, g_pVsScene));
}

TEST_F(WindowCommandsTest, WndonEndsAtOnceWhenThereIsNothingToWaitFor) {
  MakeScreens();
  struct Case {
    const char* name;
    const char* line;
    int shown;
    int skip;
    int effectsOff;
    uint32_t most;  // milliseconds at most
    int shownAfter;
  };
  // Each case must end within its limit with no wait left. A window already shown, or hidden by
  // the player (0), is not faded and takes 0 ms. A negative duration, skipping, a held skip key or
  // effects off finish a hidden window (2) within 40 ms and show it.
  const Case cases[] = {
      {"shown already", "wndon(5000)", 1, 1, 0, 0, 1},
      {"hidden by the player", "wndon(5000)", 0, 1, 0, 0, 0},
      {"negative duration", "wndon(-5)", 2, 1, 0, 40, 1},
      {"skipping", "wndon(5000)", 2, 8, 0, 40, 1},
      {"skip key held", "wndon(5000)", 2, 4, 0, 40, 1},
      {"effects off", "wndon(5000)", 2, 1, 1, 40, 1},
  };
  const int oldEffectsOff = g_bEffectsOff;
  for (const Case& c : cases) {
    OneWindow(c.shown);
    g_nSkipState = c.skip;
    g_bEffectsOff = c.effectsOff;
    ScriptTrace t;
    EXPECT_LE(Timed(c.line, &t), c.most) << c.name;
    EXPECT_EQ(t.pending, 0u) << c.name;
    EXPECT_EQ(Window(0).m_nShown, c.shownAfter) << c.name;
  }
  // g_bEffectsOff is put back and g_nSkipState set to 1 for the rest of the test.
  g_bEffectsOff = oldEffectsOff;
  g_nSkipState = 1;
  // No duration is 100 ms, ended at the first 30 Hz step past them.
  OneWindow(2);
  // Duration 0 means 100 ms. With 30 Hz steps about 33 ms apart, the end may land up to two steps
  // later, so the limit is 166 ms.
  const uint32_t ms = Timed("wndon(0)");
  EXPECT_GE(ms, 100u);
  EXPECT_LE(ms, 100u + 2 * 33);
}

TEST_F(WindowCommandsTest, FadesWithCtrlHeldCompleteAtTheFirstStep) {
  MakeScreens();
  plat::WindowDesc d;
  d.className = "QEL";
  d.width = 1024;
  d.height = 600;
  d.proc = PlainProc;
  // A key manager on a window of its own is installed in AppFrame so the held key is seen. It is
  // removed from AppFrame before its devices are released.
  const HWND hwnd = Platform().CreateWindow(d);
  CKeyManager keys;
  ASSERT_EQ(keys.Init(hwnd), 1);
  AppFrame().m_pKeyManager = &keys;
  Platform().SetKey(0x1D, true);
  // Held Ctrl ends the fade at its first step, which still waits for the
  // 30 Hz tick: a tick that has just passed is not run over.
  struct Case {
    const char* line;
    int shown, shownAfter;
  } cases[] = {{"wndon(5000)", 2, 1}, {"wndoff(5000)", 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    OneWindow(c.shown);
    // The last tick is set to now, so the first step comes about 33 ms later. Each fade therefore
    // takes 33 to 73 ms, switches the window's state and leaves no wait.
    m_Core.m_dwLastTick = Platform().Now();
    const uint32_t ms = Timed(c.line);
    EXPECT_GE(ms, 33u);
    EXPECT_LE(ms, 33u + 40u);
    EXPECT_EQ(Window(0).m_nShown, c.shownAfter);
    EXPECT_EQ(g_nPending, 0u);
  }
  AppFrame().m_pKeyManager = nullptr;
  keys.ReleaseDevices();
  Platform().DestroyWindow(hwnd);
}

TEST_F(WindowCommandsTest, AnEndedFadeAlwaysReleasesItsWait) {
  MakeScreens();
  // The step aborted (a load, the return to the title).
  OneWindow(2);
  // At 50 ms the step is aborted; the fade must end well before its 5000 ms and leave no wait.
  Platform().At(Platform().Now() + 50, [this] { m_Core.m_bAbortStep = 1; });
  EXPECT_LT(Timed("wndon(5000)"), 200u);
  EXPECT_EQ(g_nPending, 0u);
  m_Core.m_bAbortStep = 0;
  // The backlog view opened meanwhile: the fade's wait is not left under it.
  OneWindow(1);
  // At 50 ms the backlog is opened by hand: the live wait moves to g_nPendingSaved and PND_BACKLOG
  // takes its place.
  Platform().At(Platform().Now() + 50, [] {
    g_nPendingSaved = g_nPending;
    g_nPending = PND_BACKLOG;
  });
  WriteScript("main", "::START\nwndoff(100)\n::END\n");
  Load("main");
  Run(1);
  // The fade ends by clearing the saved copy rather than the live wait, so PND_BACKLOG stays and
  // g_nPendingSaved is 0.
  EXPECT_EQ(g_nPending, PND_BACKLOG);
  EXPECT_EQ(g_nPendingSaved, 0u);
  // Both waits are cleared so the test ends without one.
  g_nPending = g_nPendingSaved = 0;
}

TEST_F(WindowCommandsTest, WndoffFadesTheWindowOut) {
  MakeScreens();
  VsClear(g_pVsBase, 0x204060);
  OneWindow(1);
  VsClear(g_pVsFront, 0xFFFFFF);  // the picture with the window
  ScriptTrace t;
  // wndoff(200) lasts at least 200 ms, leaves no wait and hides the window (2).
  const uint32_t ms = Timed("wndoff(200)", &t);
  EXPECT_GE(ms, 200u);
  EXPECT_EQ(t.pending, 0u);
  EXPECT_EQ(Window(0).m_nShown, 2);
  // The picture without the window, also on the front screen.
  EXPECT_TRUE(SameScreens(g_pVsFront, g_pVsScene));
  EXPECT_TRUE(SameScreens(g_pVsClean, g_pVsScene));
  EXPECT_NE(PixelAt(g_pVsFront, 500, 300), 0xFFFFFFu);

  // Only a shown window goes.
  for (int shown : {0, 2}) {
    OneWindow(shown);
    // Hidden (2) or hidden by the player (0): the command takes 0 ms and the state is kept.
    EXPECT_EQ(Timed("wndoff(5000)"), 0u) << shown;
    EXPECT_EQ(Window(0).m_nShown, shown);
  }
}

TEST_F(WindowCommandsTest, WndoffZeroRemovesTheWindowAtOnce) {
  MakeScreens();
  VsClear(g_pVsBase, 0x204060);
  VsClear(g_pVsScene, 0x000000);
  OneWindow(1);
  VsClear(g_pVsFront, 0xFFFFFF);
  // Called as the interpreter does, under a wait of its own.
  const int32_t zero = 0;
  // The argument is written as the interpreter leaves it: a 4-byte int in g_apArg[0], tagged '%'.
  std::memcpy(g_apArg[0], &zero, sizeof zero);
  g_anArgType[0] = '%';
  g_nPending = PND_PAUSE;
  const uint32_t start = Platform().Now();
  CmdWndOff();
  // Unlike wndon(0), which lasts 100 ms, duration 0 here takes no time and keeps the caller's
  // PND_PAUSE. The front becomes the base picture.
  EXPECT_EQ(Platform().Now() - start, 0u);
  EXPECT_EQ(g_nPending, PND_PAUSE);
  g_nPending = 0;
  EXPECT_EQ(Window(0).m_nShown, 2);
  EXPECT_TRUE(SameScreens(g_pVsFront, g_pVsBase));
  // A negative duration fades for no time at all.
  OneWindow(1);
  // Within 40 ms; the window still ends hidden and no wait is left.
  EXPECT_LE(Timed("wndoff(-20)"), 40u);
  EXPECT_EQ(Window(0).m_nShown, 2);
  EXPECT_EQ(g_nPending, 0u);
}

TEST_F(WindowCommandsTest, WithoutACurrentWindowTheFadesShowTheirMessage) {
  // With g_nCurMsgWnd at -1, both fades raise one box and start no wait.
  for (const char* line : {"wndon(100)", "wndoff(100)"}) {
    g_nCurMsgWnd = -1;
    ExpectBoxes(1);
    ScriptTrace t = RunLines(line);
    ASSERT_EQ(t.boxes.size(), 1u) << line;
    EXPECT_EQ(t.boxes[0].caption, "デバッグ");
    EXPECT_EQ(t.boxes[0].text, "カレントウィンドウが指定されていません。");
    EXPECT_EQ(t.pending, 0u);
  }
}

TEST_F(WindowCommandsTest, ClsEmptiesTheWindowPage) {
  MakeScreens();
  // Window 1 gets the origin (12, 8) from function 4. cls(1) must bring the cursor back there from
  // (99, 77), zero the line and column, and set g_nCmdCode to -1.
  RunLines("wnd(2,0)\nwnd(1,4,12,8,4,1,3,22)");
  CMsgWindow& w = Window(1);
  w.m_nCursorX = 99;
  w.m_nCursorY = 77;
  w.m_nLine = 2;
  w.m_nColumn = 5;
  g_nCmdCode = 12;
  RunLines("cls(1)");
  EXPECT_EQ(w.m_nCursorX, 12);
  EXPECT_EQ(w.m_nCursorY, 8);
  EXPECT_EQ(w.m_nLine, 0);
  EXPECT_EQ(w.m_nColumn, 0);
  EXPECT_EQ(g_nCmdCode, -1);
}

TEST_F(WindowCommandsTest, NewWindowsReplaceTheOldOnesWithTheirPictures) {
  // The leak check of the test program sees what the old windows held.
  WritePicture("frame", 40, 40);
  WritePicture("btn", 40, 60);
  // Window 0 takes a frame, both icons and a button with a tooltip before wnd(3,0) replaces both
  // windows. The three new windows start without frames or buttons.
  RunLines("wnd(2,0)\nwnd(-1,6,\"frame\")\nwnd(-1,7,\"frame\")\nwnd(-1,8,\"frame\")\n"
           "wnd(0,9,\"btn\",\"a\",0,0,\"frame\")\nwnd(3,0)");
  ASSERT_EQ(g_nMsgWndCount, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Window(i).m_Frame.m_szName[0], '\0');
    EXPECT_EQ(Window(i).m_pButtons, nullptr);
  }
}

}  // namespace
