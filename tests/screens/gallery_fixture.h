// The galleries' pictures and lists on disk: one-colour backgrounds, parts,
// page pictures and locked pictures, lists written from descriptions, and
// the points inside the cells, tabs and page buttons.
#pragma once
#include <string>

#include "scenario/saved/global_vars.h"
#include "tests/screens/screen_fixture.h"
#include "tests/support/album_list_writer.h"

class GalleryTest : public ScreenTest {
 public:
  static constexpr Bgr kParts{0, 0, 220};
  static constexpr Bgr kThumb{0, 200, 0};
  static constexpr Bgr kLocked{200, 0, 200};
  static Bgr Background(int album) { return Bgr{uint8_t(40 + 60 * album), 30, 20}; }

 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    VarListFree(&g_pGlobalVarList);
    FillClean(kGame);
  }
  void TearDown() override {
    VarListFree(&g_pGlobalVarList);
    ScreenTest::TearDown();
  }

  // prefix "cgm" or "hm": background, parts and locked pictures of an
  // album, its page pictures 0 to pages - 1.
  void WriteAlbum(const std::string& prefix, int album, int pages) {
    const std::string bk = prefix == "cgm" ? "cgm_bk" : "hm_bk";
    WriteFile("grp/" + bk + std::to_string(album) + ".bmp", SolidBmp(1024, 600, Background(album)));
    WriteFile("grp/" + prefix + "_cp.abm", SolidAbm(552, 504, kParts));
    WriteFile("grp/" + prefix + "_no.abm", SolidAbm(192, 113, kLocked));
    for (int page = 0; page < pages; ++page) {
      char name[32];
      std::snprintf(name, sizeof name, "grp/%s%d%02d.bmp", prefix.c_str(), album, page);
      WriteFile(name, SolidBmp(576, 339, kThumb));
    }
  }
  static void Unlock(const char* name) {
    const int32_t one = 1;
    VarListAppend(name, &g_pGlobalVarList, VT_INT, &one);
  }

  void SeeAt(uint32_t at, POINT p, Bgr* out) {
    Platform().At(at, [p, out] { *out = Front(p.x, p.y); });
  }

  // A point of cell k clear of its counter, of tab i, of page button i, of back.
  static POINT Cell(int k) { return POINT{202 + 215 * (k % 3) + 20, 80 + 136 * (k / 3) + 80}; }
  static POINT Tab(int i) { return i < 7 ? POINT{96, 99 + 58 * i} : POINT{613 + 78 * (i - 7), 517}; }
  static POINT PageButton(int i) { return i < 5 ? POINT{417 + 60 * i, 513} : POINT{849 + 64 * (i - 5), 510}; }
  static constexpr POINT kBackButton{514, 579};

  // v moved toward black by amount / 256, as the thumbnails are tinted.
  static Bgr Tinted(Bgr c, int amount) {
    auto one = [amount](int v) { return uint8_t(v + (int32_t(uint32_t(-v) * uint32_t(amount)) >> 8)); };
    return Bgr{one(c.b), one(c.g), one(c.r)};
  }
  // The locked picture tinted and blended over the background (alpha 255).
  static Bgr LockedOver(Bgr back, int amount) {
    const Bgr t = Tinted(kLocked, amount);
    auto one = [](int d, int s) { return uint8_t(d + (((s - d) * 255) >> 8)); };
    return Bgr{one(back.b, t.b), one(back.g, t.g), one(back.r, t.r)};
  }
};
