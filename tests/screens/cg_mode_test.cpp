// The picture gallery: albums, pages, the seen and unseen groups with their
// tints and counters, the arrow moves, the fades on the virtual clock, the
// damaged lists, and the viewer's order, scroll, cross-fades and animation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "frame/key_manager.h"
#include "frame/arc.h"
#include "graphics/text/anti_font.h"
#include "screens/album_list.h"
#include "tests/support/aos_writer.h"
#include "tests/screens/gallery_fixture.h"

namespace {

class PictureGalleryTest : public GalleryTest {
 protected:
  void SetUp() override {
    GalleryTest::SetUp();
    WriteAlbum("cgm", 0, 2);
  }
  void WriteList(int album, const std::string& description) {
    WriteFile("cglist0" + std::to_string(album) + ".dat", albums::PictureList(description));
  }
  // A 1024 x h picture: the top half one colour, the rest another.
  void WritePicture(const std::string& name, Bgr top, Bgr bottom, int h = 600) {
    imgw::Picture p = Solid(1024, h, bottom);
    FillRect(&p, 0, 0, 1024, h / 2, top);
    WriteFile("grp/" + name + ".bmp", imgw::WriteBmp24(p, false));
  }
  // The gallery run with `script` scripted from its start, then cancel at `leaveAt`.
  void Run(uint32_t leaveAt, const std::function<void(uint32_t t0)>& script = nullptr) {
    const uint32_t t0 = Platform().Now();
    if (script) script(t0);
    KeyAt(t0 + leaveAt, kDikSpace);
    m_pCore->RunCGMode();
  }
  // Whether the top of cell k reads `text` as the counter: white, in the
  // screen's font, right-aligned 4 pixels from the cell's edge at 9 pixels a
  // character, 2 pixels down, over the resting thumbnail.
  bool CounterReads(int k, const std::string& text) {
    const int x0 = 202 + 215 * (k % 3), y0 = 80 + 136 * (k / 3);
    std::vector<uint8_t> expected(size_t(kVsWidth) * kVsHeight * 4, 0);
    const Bgr rest = Tinted(kThumb, 128);
    for (size_t i = 0; i < expected.size(); i += 4) expected[i] = rest.b, expected[i + 1] = rest.g, expected[i + 2] = rest.r;
    const int length = int(text.size());
    g_AntiFont.DrawText(x0 + 192 - 9 * length - 4, text.c_str(), expected.data(), 0xFFFFFF, y0 + 2, length);
    bool inked = false;
    for (int y = y0; y < y0 + 24; ++y)
      for (int x = x0; x < x0 + 192; ++x) {
        const uint8_t* e = &expected[(size_t(y) * kVsWidth + x) * 4];
        if (Front(x, y) != Bgr{e[0], e[1], e[2]}) return false;
        inked = inked || Bgr{e[0], e[1], e[2]} != rest;
      }
    return inked;
  }
  // Whether the counter's corner of cell k holds ink lighter than the thumbnail.
  bool CounterInk(int k) {
    const int x0 = 202 + 215 * (k % 3) + 192 - 40, y0 = 80 + 136 * (k / 3) + 2;
    for (int y = y0; y < y0 + 16; ++y)
      for (int x = x0; x < x0 + 36; ++x)
        if (Front(x, y).g > Tinted(kThumb, 64).g + 20) return true;
    return false;
  }
};

TEST_F(PictureGalleryTest, SeenGroupsShowTheirThumbnailAndCounterUnseenOnesTheLockedPicture) {
  // Groups: a1-a3 (two seen, one by a name in other letters' case, one by a
  // 0), b1 (unseen), c1 (group number 1 again: a group of its own, seen by a
  // string), d1 (its mark set in the file only: not counted).
  WriteList(0, "a1 1\na2 1\na3 1\nb1 2\nc1 1\nd1 7\n");
  {
    std::vector<uint8_t> list = ReadFile("cglist00.dat");
    list[5 * 48 + 32] = 1;
    WriteFile("cglist00.dat", list);
  }
  Unlock("A1");
  const int32_t zero = 0;
  VarListAppend("a3", &g_pGlobalVarList, VT_INT, &zero);
  VarListAppend("c1", &g_pGlobalVarList, VT_STRING, "x");
  std::vector<Bgr> cells(9);
  Bgr tab{}, page{}, back{}, hovered{}, hoveredLocked{};
  bool ink0 = false, ink1 = true, ink2 = false;
  Run(1400, [&](uint32_t t0) {
    Platform().At(t0 + 600, [&] {
      for (int k = 0; k < 9; ++k) cells[size_t(k)] = Front(Cell(k).x, Cell(k).y);
      tab = Front(Tab(0).x, Tab(0).y);
      page = Front(PageButton(0).x, PageButton(0).y);
      back = Front(kBackButton.x, kBackButton.y);
      ink0 = CounterReads(0, "2/3"), ink1 = CounterInk(1), ink2 = CounterReads(2, "1/1");
    });
    Platform().At(t0 + 700, [this] { MoveTo(Cell(0).x, Cell(0).y); });
    SeeAt(t0 + 800, Cell(0), &hovered);
    Platform().At(t0 + 900, [this] { MoveTo(Cell(1).x, Cell(1).y); });
    SeeAt(t0 + 1000, Cell(1), &hoveredLocked);
  });
  EXPECT_EQ(m_pCore->m_CGMode.m_nResult, 0);
  EXPECT_EQ(m_pCore->m_CGMode.m_nGroups, 4);
  EXPECT_EQ(cells[0], Tinted(kThumb, 128));
  EXPECT_EQ(cells[1], LockedOver(Background(0), 128));
  EXPECT_EQ(cells[2], Tinted(kThumb, 128));
  EXPECT_EQ(cells[3], LockedOver(Background(0), 128));  // d1: its file mark does not count
  for (int k = 4; k < 9; ++k) EXPECT_EQ(cells[size_t(k)], Background(0)) << k;
  EXPECT_EQ(hovered, Tinted(kThumb, 64));
  EXPECT_EQ(hoveredLocked, LockedOver(Background(0), 64));
  EXPECT_TRUE(ink0);
  EXPECT_FALSE(ink1);
  EXPECT_TRUE(ink2);
  // One album, one page: no tabs, no page buttons; the back button.
  EXPECT_EQ(tab, Background(0));
  EXPECT_EQ(page, Background(0));
  EXPECT_NE(back, Background(0));
  // The counts of the cells, as drawn.
  EXPECT_EQ(m_pCore->m_CGMode.m_anCellCount[0], 2);
  EXPECT_EQ(m_pCore->m_CGMode.m_anCellPictures[0], 3);
  EXPECT_EQ(m_pCore->m_CGMode.m_anCellCount[2], 1);
}

TEST_F(PictureGalleryTest, EachCellShowsItsOwnPartOfThePagePicture) {
  auto colour = [](int k) { return Bgr{uint8_t(20 * k), uint8_t(250 - 20 * k), uint8_t(60 + 10 * k)}; };
  imgw::Picture page = Solid(576, 339, kThumb);
  std::string nine;
  for (int k = 0; k < 9; ++k) {
    FillRect(&page, 192 * (k % 3), 113 * (k / 3), 192, 113, colour(k));
    nine += "n" + std::to_string(k) + " " + std::to_string(k) + "\n";
    Unlock(("n" + std::to_string(k)).c_str());
  }
  WriteFile("grp/cgm000.bmp", imgw::WriteBmp24(page, false));
  WriteList(0, nine);
  std::vector<Bgr> cells(9);
  Run(800, [&](uint32_t t0) {
    Platform().At(t0 + 600, [&] {
      for (int k = 0; k < 9; ++k) cells[size_t(k)] = Front(Cell(k).x, Cell(k).y);
    });
  });
  for (int k = 0; k < 9; ++k) EXPECT_EQ(cells[size_t(k)], Tinted(colour(k), 128)) << k;
}

TEST_F(PictureGalleryTest, PagesAndAlbumsAreChosenWithTheirButtons) {
  std::string ten;
  for (int g = 0; g < 10; ++g) ten += "p" + std::to_string(g) + " " + std::to_string(g) + "\n";
  WriteList(0, ten);
  WriteList(1, "q0 5\n");
  WriteAlbum("cgm", 1, 1);
  Bgr pageTab{}, page1Cell0{}, page1Cell1{}, album1{}, album1Page{};
  int pageCount = 0;
  Run(2200, [&](uint32_t t0) {
    ClickAt(t0 + 600, PageButton(1).x, PageButton(1).y);
    SeeAt(t0 + 800, Cell(0), &page1Cell0);
    SeeAt(t0 + 800, Cell(1), &page1Cell1);
    SeeAt(t0 + 800, Tab(1), &pageTab);
    ClickAt(t0 + 900, Tab(1).x, Tab(1).y);
    Platform().At(t0 + 1100, [&] {
      album1 = Front(900, 300);
      album1Page = Front(PageButton(1).x, PageButton(1).y);
      pageCount = m_pCore->m_CGMode.m_nPageCount;
    });
  });
  EXPECT_EQ(page1Cell0, LockedOver(Background(0), 128));
  EXPECT_EQ(page1Cell1, Background(0));  // G = 10: page 1 holds one group
  EXPECT_NE(pageTab, Background(0));     // two albums: tabs
  EXPECT_EQ(album1, Background(1));
  EXPECT_EQ(album1Page, Background(1));  // one page there
  EXPECT_EQ(pageCount, 1);
  EXPECT_EQ(m_pCore->m_CGMode.m_nList, 1);
}

TEST_F(PictureGalleryTest, ArrowsMoveTheCursorAlongTheShownControls) {
  WriteList(0, "a 1\nb 2\nc 3\nd 4\n");
  WriteList(1, "e 1\n");
  WriteAlbum("cgm", 1, 1);
  const POINT cell0Centre{202 + 96, 80 + 56}, tab0Centre{6 + 92, 75 + 24}, cell1Centre{417 + 96, 80 + 56};
  std::vector<POINT> seen;
  auto see = [&] {
    POINT p{};
    Platform().GetCursorPos(&p);
    Platform().ScreenToClient(m_hWnd, &p);
    seen.push_back(p);
  };
  Run(1800, [&](uint32_t t0) {
    Platform().At(t0 + 500, [this] { MoveTo(Tab(0).x, Tab(0).y); });
    KeyAt(t0 + 600, kDikRight);  // tab -> thumbnail 21
    Platform().At(t0 + 750, see);
    KeyAt(t0 + 800, kDikRight);  // -> 22
    Platform().At(t0 + 950, see);
    KeyAt(t0 + 1000, kDikLeft);  // -> 21
    KeyAt(t0 + 1150, kDikLeft);  // left column -> the current album's tab
    Platform().At(t0 + 1300, see);
    KeyAt(t0 + 1350, kDikDown);  // -> tab 1
    Platform().At(t0 + 1500, see);
  });
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].x, cell0Centre.x);
  EXPECT_EQ(seen[0].y, cell0Centre.y);
  EXPECT_EQ(seen[1].x, cell1Centre.x);
  EXPECT_EQ(seen[2].x, tab0Centre.x);
  EXPECT_EQ(seen[2].y, tab0Centre.y);
  EXPECT_EQ(seen[3].y, 133 + 24);
}

TEST_F(PictureGalleryTest, TheGameFadesToBlackByFrameAndTheAlbumInAndOutBy15Ms) {
  WriteList(0, "a 1\n");
  Watch({POINT{900, 300}});
  Run(700);
  std::vector<SampleRow> changes = Changes(0);
  std::vector<Bgr> seen;
  for (const SampleRow& s : changes) seen.push_back(s.at[0]);
  const Bgr back = Background(0);
  std::vector<Bgr> expected = {kGame};
  for (int a = 224; a >= 32; a -= 32) expected.push_back(Scale(a, kGame));
  expected.push_back(Bgr{});
  for (int a = 32; a <= 224; a += 32) expected.push_back(Scale(a, back));
  expected.push_back(back);
  for (int a = 224; a >= 32; a -= 32) expected.push_back(Scale(a, back));
  expected.push_back(Bgr{});
  for (int a = 32; a <= 224; a += 32) expected.push_back(Scale(a, kGame));
  expected.push_back(kGame);
  ASSERT_EQ(seen, expected);
  // To black a step a frame (33 ms), the album 15 ms a step.
  for (size_t i = 1; i < 7; ++i) EXPECT_NEAR(double(changes[i + 1].time - changes[i].time), 33.0, 2.0) << i;
  for (size_t i = 9; i < 15; ++i) EXPECT_NEAR(double(changes[i + 1].time - changes[i].time), 15.0, 2.0) << i;
}

TEST_F(PictureGalleryTest, AListThatCannotBeTrustedIsAnEmptyAlbumAfterItsMessage) {
  const std::vector<uint8_t> good = albums::PictureList("a 1\nb 1\nc 2\n");
  auto with = [&](const std::function<void(std::vector<uint8_t>*)>& change) {
    std::vector<uint8_t> list = good;
    change(&list);
    return list;
  };
  const struct Case {
    const char* what;
    std::vector<uint8_t> list;
  } cases[] = {
      {"N too large", with([](std::vector<uint8_t>* l) { (*l)[l->size() - 8] = 4; })},
      {"N negative", with([](std::vector<uint8_t>* l) { (*l)[l->size() - 5] = 0x80; })},
      {"G not the runs", with([](std::vector<uint8_t>* l) { (*l)[l->size() - 4] = 3; })},
      {"a byte more", with([](std::vector<uint8_t>* l) { l->insert(l->begin(), 0); })},
      {"shorter than its trailer", std::vector<uint8_t>(7, 0)},
      {"empty", {}},
      {"a name without its NUL", with([](std::vector<uint8_t>* l) { std::memset(l->data() + 48, 'x', 32); })},
  };
  Unlock("a");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("cglist00.dat", c.list);
    Platform().ExpectBox(IDOK);
    Bgr cell{};
    Run(700, [&](uint32_t t0) { SeeAt(t0 + 550, Cell(0), &cell); });
    EXPECT_EQ(cell, Background(0));
    EXPECT_EQ(m_pCore->m_CGMode.m_nResult, 0);
    ASSERT_FALSE(Platform().Boxes().empty());
    EXPECT_EQ(Platform().Boxes().back().text, Sjis(u8"cglist.datのファイルデータ取得に失敗しました。"));
  }
  // No list at all: the message, and the screen does not start.
  plat::RemoveFile(PathOf("cglist00.dat"));
  Platform().ExpectBox(IDOK);
  const uint32_t t0 = Platform().Now();
  m_pCore->RunCGMode();
  EXPECT_LE(Platform().Now(), t0 + 5);
  EXPECT_EQ(Front(900, 300), kGame);
}

// A name that would leave the folder (a picture beside the "grp" folder, or
// from the root) is a picture of its group that is missing: the other records
// stay, it counts in its group, and the viewer says it as a missing file.
TEST_F(PictureGalleryTest, APictureNamedOutsideTheFolderIsMissingFromItsGroup) {
  const Bgr one{10, 200, 10};
  WritePicture("a", one, one);
  WriteFile("x.bmp", SolidBmp(1024, 600, Bgr{1, 2, 3}));  // what "grp/../x.bmp" would read
  for (const char* outside : {"../x", "/etc/x"}) {
    SCOPED_TRACE(outside);
    WriteList(0, std::string("a 1\n") + outside + " 1\nc 2\n");
    VarListFree(&g_pGlobalVarList);
    Unlock("a");
    Run(1000);
    EXPECT_EQ(m_pCore->m_CGMode.m_nResult, 0);
    // Without the groups the viewer below would never open to end the screen.
    ASSERT_EQ(m_pCore->m_CGMode.m_nGroups, 2);
    EXPECT_EQ(m_pCore->m_CGMode.m_anCellCount[0], 1);
    EXPECT_EQ(m_pCore->m_CGMode.m_anCellPictures[0], 2);

    // Seen as well: the viewer shows "a", then meets the missing one.
    Unlock(outside);
    const size_t boxes = Platform().Boxes().size();
    Platform().ExpectBox(IDOK);
    Bgr shown{};
    const uint32_t t0 = Platform().Now();
    ClickAt(t0 + 500, Cell(0).x, Cell(0).y);
    SeeAt(t0 + 1300, POINT{900, 300}, &shown);
    ClickAt(t0 + 1400, 900, 300);
    m_pCore->RunCGMode();
    EXPECT_EQ(shown, one);
    EXPECT_EQ(m_pCore->m_CGMode.m_anCellCount[0], 2);
    EXPECT_EQ(m_pCore->m_CGMode.m_nResult, -1);
    ASSERT_EQ(Platform().Boxes().size(), boxes + 1);
    EXPECT_EQ(Platform().Boxes().back().text, Sjis(u8"不正なグラフィック指定：") + outside + ".bmp");
    EXPECT_EQ(Platform().Boxes().back().caption, Sjis(u8"ファイルオープンエラー"));
  }
}

TEST_F(PictureGalleryTest, AnAlbumPictureThatCannotBeLoadedEndsWithItsMessageAndTheGameBackOnTheWindow) {
  std::string ten;
  for (int g = 0; g < 10; ++g) ten += "p" + std::to_string(g) + " " + std::to_string(g) + "\n";
  WriteList(0, ten);
  WriteList(1, "q0 5\n");
  const std::string readError = Sjis(u8"ファイルリードエラー"), openError = Sjis(u8"ファイルオープンエラー");
  const struct Case {
    const char* what;
    std::function<void()> spoil;
    POINT click;  // {0, 0}: none, the screen fails as it starts
    const char* file;
    const std::string& caption;
  } cases[] = {
      {"a page picture of another size",
       [this] { WriteFile("grp/cgm001.bmp", SolidBmp(576, 300, kThumb)); }, PageButton(1),
       "cgm001.bmp", readError},
      {"a missing background on a tab", [this] { plat::RemoveFile(PathOf("grp/cgm_bk1.bmp")); }, Tab(1), "cgm_bk1.bmp",
       openError},
      {"a missing background at the start", [this] { plat::RemoveFile(PathOf("grp/cgm_bk0.bmp")); }, POINT{},
       "cgm_bk0.bmp", openError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAlbum("cgm", 0, 2);
    WriteAlbum("cgm", 1, 1);
    c.spoil();
    const size_t boxes = Platform().Boxes().size();
    Platform().ExpectBox(IDOK);
    // The failure ends the screen; no key is left to reach the next case.
    if (c.click.x) ClickAt(Platform().Now() + 600, c.click.x, c.click.y);
    m_pCore->RunCGMode();
    EXPECT_EQ(m_pCore->m_CGMode.m_nResult, -1);
    ASSERT_EQ(Platform().Boxes().size(), boxes + 1);
    EXPECT_EQ(Platform().Boxes().back().text, Sjis(u8"不正なグラフィック指定：") + c.file);
    EXPECT_EQ(Platform().Boxes().back().caption, c.caption);
    EXPECT_EQ(Front(900, 300), kGame);
    EXPECT_EQ(OnWindow(900, 300), kGame);
  }
}

TEST_F(PictureGalleryTest, ListsAreCountedAndReadFromTheScriptArchiveWithoutLooseFiles) {
  std::vector<uint8_t> archive;
  ASSERT_TRUE(aos::BuildArchive("SCR.AOS", {{"cglist00.dat", albums::PictureList("a 1\nb 2\n")},
                                            {"CGLIST01.DAT", albums::PictureList("c 1\n")}},
                                &archive));
  WriteFile("SCR.AOS", archive);
  ASSERT_EQ(g_pScrArc->Open(PathOf("SCR.AOS"), 0), 1);
  WriteAlbum("cgm", 1, 1);
  int lists = 0, groups = 0;
  Run(800, [&](uint32_t t0) {
    Platform().At(t0 + 500, [&] { lists = m_pCore->m_CGMode.m_nListCount, groups = m_pCore->m_CGMode.m_nGroups; });
  });
  EXPECT_EQ(lists, 2);
  EXPECT_EQ(groups, 2);
  g_pScrArc->Close();
}

// The viewer.

TEST_F(PictureGalleryTest, TheViewerShowsTheSeenPicturesOfTheGroupInTurnThenTheAlbum) {
  WriteList(0, "v1 9\nv2 9\nv3 9\n");
  const Bgr one{10, 200, 10}, two{20, 20, 200}, three{200, 200, 20};
  WritePicture("v1", one, one);
  WritePicture("v2", two, two);
  WritePicture("v3", three, three);
  Unlock("v1");
  Unlock("v3");
  Watch({POINT{900, 300}});
  Run(3000, [&](uint32_t t0) {
    ClickAt(t0 + 500, Cell(0).x, Cell(0).y);
    ClickAt(t0 + 1400, 900, 300);
    ClickAt(t0 + 2000, 900, 300);
  });
  std::vector<Bgr> distinct;
  for (const SampleRow& s : Changes(0))
    if (s.at[0] == one || s.at[0] == two || s.at[0] == three || s.at[0] == Background(0) || s.at[0] == kGame) {
      if (distinct.empty() || distinct.back() != s.at[0]) distinct.push_back(s.at[0]);
    }
  EXPECT_EQ(distinct, (std::vector<Bgr>{kGame, Background(0), one, three, Background(0), kGame}));
  EXPECT_EQ(m_pCore->m_CGMode.m_nResult, 0);
}

TEST_F(PictureGalleryTest, AQuickTapOpensTheViewerAndOnlyTheNextOneGoesOn) {
  WriteList(0, "v1 9\n");
  const Bgr one{10, 200, 10};
  WritePicture("v1", one, one);
  Unlock("v1");
  Bgr shown{}, after{};
  Run(3000, [&](uint32_t t0) {
    TapAt(t0 + 500, Cell(0).x, Cell(0).y);
    SeeAt(t0 + 1500, POINT{900, 300}, &shown);
    TapAt(t0 + 1600, 900, 300);
    SeeAt(t0 + 2500, POINT{900, 300}, &after);
  });
  EXPECT_EQ(shown, one);
  EXPECT_EQ(after, Background(0));
}

TEST_F(PictureGalleryTest, TallPicturesScrollFourPixelsAFrameByTheirGroupsMode) {
  // Each row of the picture tells its number: blue 77, green its low byte,
  // red its high byte; the top row of the screen tells the window's place.
  imgw::Picture tall = Solid(1024, 1200, Bgr{});
  for (int y = 0; y < 1200; ++y) FillRect(&tall, 0, y, 1024, 1, Bgr{77, uint8_t(y & 0xFF), uint8_t(y >> 8)});
  auto rowOf = [](Bgr c) { return c.b == 77 ? c.r * 256 + c.g : -1; };
  const imgw::Bytes tallFile = imgw::WriteBmp24(tall, false);
  // Group 1 rises (its lower half first), group 9 goes down.
  for (int group : {1, 9}) {
    SCOPED_TRACE(group);
    WriteList(0, "t " + std::to_string(group) + "\n");
    WriteFile("grp/t.bmp", tallFile);
    Unlock("t");
    Watch({POINT{512, 0}});
    Run(7500, [&](uint32_t t0) {
      ClickAt(t0 + 500, Cell(0).x, Cell(0).y);
      KeyAt(t0 + 6200, kDikSpace);  // out of the viewer
    });
    EXPECT_EQ(Front(512, 0), kGame);
    // From the start place after the cross-fade, 4 rows a step, a step a
    // frame (33 ms), to the end place: 150 steps.
    const int from = group == 1 ? 600 : 0, step = group == 1 ? -4 : 4;
    std::vector<int> rows;
    std::vector<uint32_t> times;
    for (const SampleRow& s : Changes(0)) {
      const int row = rowOf(s.at[0]);
      if (row < 0 || (rows.empty() && row != from)) continue;
      rows.push_back(row);
      times.push_back(s.time);
    }
    std::vector<int> expected;
    for (int i = 0; i <= 150; ++i) expected.push_back(from + step * i);
    EXPECT_EQ(rows, expected);
    // The first step follows the cross-fade's exact picture at once.
    for (size_t i = 2; i < times.size(); ++i) EXPECT_NEAR(double(times[i] - times[i - 1]), 33.0, 2.0) << i;
    VarListFree(&g_pGlobalVarList);
  }
}

TEST_F(PictureGalleryTest, TheViewerCrossFadesAPictureInBySevenStepsAFrameApart) {
  WriteList(0, "v1 9\n");
  const Bgr one{10, 200, 10};
  WritePicture("v1", one, one);
  Unlock("v1");
  Watch({POINT{900, 300}});
  Run(2600, [&](uint32_t t0) {
    ClickAt(t0 + 500, Cell(0).x, Cell(0).y);
    KeyAt(t0 + 1500, kDikSpace);  // out of the viewer
  });
  const std::vector<SampleRow> changes = Changes(0);
  size_t at = 0;
  while (at < changes.size() && changes[at].at[0] != one) ++at;
  ASSERT_GE(at, 8u);
  ASSERT_LT(at, changes.size());
  // From black, each step mixing the picture into what the step before left.
  Bgr shown{};
  EXPECT_EQ(changes[at - 8].at[0], shown);
  for (int a = 32, i = 7; a <= 224; a += 32, --i) {
    shown = Blend(a, one, shown);
    EXPECT_EQ(changes[at - size_t(i)].at[0], shown) << a;
  }
  // Each step held a frame, the last one too before the exact picture.
  for (size_t i = at - 6; i <= at; ++i) EXPECT_NEAR(double(changes[i].time - changes[i - 1].time), 33.0, 2.0) << i;
}

TEST_F(PictureGalleryTest, CtrlPutsAScrollAtItsEndAtOnce) {
  const Bgr top{10, 200, 10}, bottom{20, 20, 200};
  WriteList(0, "t 1\n");
  WritePicture("t", top, bottom, 1200);
  Unlock("t");
  Bgr seen{};
  Run(2500, [&](uint32_t t0) {
    ClickAt(t0 + 500, Cell(0).x, Cell(0).y);
    KeyAt(t0 + 1000, kDikCtrl, 200);
    SeeAt(t0 + 1300, POINT{512, 0}, &seen);
    KeyAt(t0 + 1500, kDikSpace);
  });
  EXPECT_EQ(seen, top);
}

TEST_F(PictureGalleryTest, AnAnimatedPicturePlaysItsFirstSequenceOverFrameZero) {
  WriteList(0, "anim 9\n");
  const Bgr f0{10, 10, 10}, f1{50, 60, 70}, f2{90, 100, 110};
  std::vector<imgw::Picture> frames = {Solid(1024, 600, f0), Solid(1024, 600, f1), Solid(1024, 600, f2)};
  WriteFile("grp/anim.bmp", imgw::WriteAbmKind3(frames, {imgw::Sequence{0, {0, 1, 2}}}));
  Unlock("anim");
  Watch({POINT{512, 300}});
  Run(3000, [&](uint32_t t0) {
    ClickAt(t0 + 500, Cell(0).x, Cell(0).y);
    KeyAt(t0 + 2000, kDikSpace);
  });
  // A frame over frame 0 by its alpha (255) comes within a step of its colour.
  auto near = [](Bgr a, Bgr b) { return std::abs(a.b - b.b) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.r - b.r) <= 1; };
  std::vector<Bgr> cycle;
  std::vector<uint32_t> times;
  for (const SampleRow& s : Changes(0))
    for (const Bgr& f : {f0, f1, f2})
      if (near(s.at[0], f)) cycle.push_back(f), times.push_back(s.time);
  ASSERT_GE(cycle.size(), 8u);
  // After the fade in, frames 0, 1, 2, 0, 1, ... one every 33 ms.
  size_t i = 0;
  while (i < cycle.size() && cycle[i] != f1) ++i;
  ASSERT_LT(i + 4, cycle.size());
  EXPECT_EQ(cycle[i + 1], f2);
  EXPECT_EQ(cycle[i + 2], f0);
  EXPECT_EQ(cycle[i + 3], f1);
  EXPECT_NEAR(double(times[i + 3] - times[i]), 99.0, 3.0);
}

TEST_F(PictureGalleryTest, AnAnimatedPictureWithoutSequencesIsItsFirstFrameStill) {
  // Three stacked 1024 x 600 frames: a group that rises would scroll a
  // picture of 1800 rows through all of them.
  WriteList(0, "still 1\n");
  const Bgr f0{10, 200, 10}, f1{20, 20, 200}, f2{200, 200, 20};
  WriteFile("grp/still.bmp",
            imgw::WriteAbmKind3({Solid(1024, 600, f0), Solid(1024, 600, f1), Solid(1024, 600, f2)}, {}));
  Unlock("still");
  Watch({POINT{512, 0}, POINT{512, 599}});
  Bgr shown{};
  Run(3000, [&](uint32_t t0) {
    ClickAt(t0 + 500, Cell(0).x, Cell(0).y);
    SeeAt(t0 + 2000, POINT{512, 300}, &shown);
    KeyAt(t0 + 2100, kDikSpace);
  });
  EXPECT_EQ(shown, f0);
  for (const SampleRow& s : m_Samples)
    for (const Bgr& c : s.at) {
      EXPECT_NE(c, f1);
      EXPECT_NE(c, f2);
    }
  EXPECT_EQ(m_pCore->m_CGMode.m_nResult, 0);
}

// A picture of an unlocked cell that cannot be shown ends the gallery with
// the message the gallery's own pictures give.
TEST_F(PictureGalleryTest, APictureThatCannotBeShownIsRefusedWithItsMessage) {
  const struct Case {
    const char* what;
    std::vector<uint8_t> file;  // empty: none
    const char8_t* caption;
  } cases[] = {
      {"smaller than the screen", SolidBmp(800, 600, Bgr{1, 2, 3}), u8"ファイルリードエラー"},
      {"missing", {}, u8"ファイルオープンエラー"},
      {"damaged", std::vector<uint8_t>(64, 0x5A), u8"ファイルリードエラー"},
  };
  WriteList(0, "small 9\n");
  Unlock("small");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::RemoveFile(PathOf("grp/small.bmp"));
    if (!c.file.empty()) WriteFile("grp/small.bmp", c.file);
    const size_t boxes = Platform().Boxes().size();
    Platform().ExpectBox(IDOK);
    // The failure ends the screen; no key is left to reach the next case.
    ClickAt(Platform().Now() + 500, Cell(0).x, Cell(0).y);
    m_pCore->RunCGMode();
    EXPECT_EQ(m_pCore->m_CGMode.m_nResult, -1);
    ASSERT_EQ(Platform().Boxes().size(), boxes + 1);
    EXPECT_EQ(Platform().Boxes().back().text, Sjis(u8"不正なグラフィック指定：") + "small.bmp");
    EXPECT_EQ(Platform().Boxes().back().caption, Sjis(c.caption));
    EXPECT_EQ(Front(900, 300), kGame);
  }
}

TEST_F(PictureGalleryTest, CancelInTheViewerGoesBackToTheAlbumWithoutTheOtherPictures) {
  WriteList(0, "v1 9\nv2 9\n");
  const Bgr one{10, 200, 10}, two{20, 20, 200};
  WritePicture("v1", one, one);
  WritePicture("v2", two, two);
  Unlock("v1");
  Unlock("v2");
  Watch({POINT{900, 300}});
  Bgr album{};
  Run(2500, [&](uint32_t t0) {
    ClickAt(t0 + 500, Cell(0).x, Cell(0).y);
    KeyAt(t0 + 1300, kDikSpace);
    SeeAt(t0 + 2000, POINT{900, 300}, &album);
  });
  EXPECT_EQ(album, Background(0));
  for (const SampleRow& s : m_Samples) EXPECT_NE(s.at[0], two);
}

}  // namespace
