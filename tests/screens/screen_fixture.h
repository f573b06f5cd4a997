// The modal screens on the headless platform: the started program (window,
// keys, core, screens) with a grey game picture, input scripted on the
// virtual clock, and samples of the shown picture taken at every present.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/app_base.h"
#include "app/qel_base.h"
#include "frame/key_manager.h"
#include "graphics/screen/screen_coords.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/message/pending.h"
#include "scenario/saved/settings.h"
#include "tests/app/app_test_fixture.h"
#include "tests/support/pcm_tone.h"
#include "tests/support/wave_writer.h"
#include "tools/imgwrite/image_writer.h"

// Scan codes the tests press.
constexpr uint8_t kDikReturn = 0x1C, kDikSpace = 0x39, kDikCtrl = 0x1D, kDikUp = 0xC8, kDikDown = 0xD0,
                  kDikLeft = 0xCB, kDikRight = 0xCD, kDikZ = 0x2C, kDikX = 0x2D;

// Text mode 1 and one shown message window, for scripts that show a page.
constexpr const char* kMessageWindowScript =
    "mode(1)\nwnd(1)\nwnd(0, 2, 32, 416)\nwnd(0, 1, 960, 170)\nwnd(0, 4, 40, 62, 8, 0, 3, 38)\n";

struct Bgr {
  uint8_t b = 0, g = 0, r = 0;
  bool operator==(const Bgr& o) const { return b == o.b && g == o.g && r == o.r; }
  bool operator!=(const Bgr& o) const { return !(*this == o); }
};

inline std::ostream& operator<<(std::ostream& out, const Bgr& c) {
  return out << "(" << int(c.b) << "," << int(c.g) << "," << int(c.r) << ")";
}

// Within the rounding of a blend.
inline bool Near(Bgr a, Bgr b) {
  return std::abs(a.b - b.b) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.r - b.r) <= 2;
}

// A rectangle of one colour (alpha 255): its first row pixel by pixel, the
// others copied from it, which the sanitizers check as one range each.
inline void FillRect(imgw::Picture* p, int x, int y, int w, int h, Bgr c) {
  if (w <= 0 || h <= 0) return;
  uint8_t* first = &p->bgra[(size_t(y) * p->w + x) * 4];
  for (int i = 0; i < w; ++i) first[4 * i] = c.b, first[4 * i + 1] = c.g, first[4 * i + 2] = c.r, first[4 * i + 3] = 0xFF;
  for (int yy = y + 1; yy < y + h; ++yy) std::memcpy(&p->bgra[(size_t(yy) * p->w + x) * 4], first, size_t(w) * 4);
}

// A w x h picture of one colour (alpha 255).
inline imgw::Picture Solid(int w, int h, Bgr c) {
  imgw::Picture p;
  p.w = w;
  p.h = h;
  p.bgra.resize(size_t(w) * h * 4);
  FillRect(&p, 0, 0, w, h, c);
  return p;
}

// The files of one-colour pictures, each written once a process: the tests
// ask for the same few again and again, and the run-length coder is slow
// under the sanitizers.
enum class SolidForm { kBmpTopDown, kBmpBottomUp, kAbm32 };
inline const imgw::Bytes& SolidFile(SolidForm form, int w, int h, Bgr c) {
  static std::map<std::tuple<SolidForm, int, int, int>, imgw::Bytes> files;
  imgw::Bytes& file = files[{form, w, h, c.b | c.g << 8 | c.r << 16}];
  if (file.empty())
    file = form == SolidForm::kAbm32 ? imgw::WriteAbm32(Solid(w, h, c))
                                     : imgw::WriteBmp24(Solid(w, h, c), form == SolidForm::kBmpBottomUp);
  return file;
}
inline const imgw::Bytes& SolidBmp(int w, int h, Bgr c) { return SolidFile(SolidForm::kBmpTopDown, w, h, c); }
inline const imgw::Bytes& SolidAbm(int w, int h, Bgr c) { return SolidFile(SolidForm::kAbm32, w, h, c); }

class ScreenTest : public AppTest {
 public:
  static constexpr Bgr kGame{100, 100, 100};
  // The shown picture at the watched points, each time it changed.
  struct SampleRow {
    uint32_t time;
    std::vector<Bgr> at;
  };

 protected:

  void SetUp() override {
    AppTest::SetUp();
    ASSERT_EQ(g_App.Init(), 1);
    m_pCore = g_App.m_pQelBase;
    m_hWnd = Platform().MainWindow();
    // No wait from an earlier test of the process: a saved game keeps it.
    g_nPending = 0;
    g_bSoundOn = 0;  // no clips unless a test writes them
    g_bEffectsOff = 0;
    g_bSmoothCursor = 0;
    g_App.m_pKeyManager->m_Mouse.m_bSmoothCursor = 0;
    FillFront(kGame);
    MoveTo(8, 8);
    Platform().OnPresent([this] { Sample(); });
  }
  void TearDown() override {
    Platform().OnPresent(nullptr);
    Platform().OnPeek(nullptr);
    g_bSoundOn = 1;
    g_bEffectsOff = 0;
    AppTest::TearDown();
  }

  static Bgr Front(int x, int y) {
    const uint8_t* p = g_pVsFrontBits + size_t(y) * kVsWidth * 4 + size_t(x) * 4;
    return Bgr{p[0], p[1], p[2]};
  }
  static void FillFront(Bgr c) { Fill(g_pVsFrontBits, c); }
  // What the window shows at a picture point (window mode: the picture at the
  // client area's corner), as last presented.
  Bgr OnWindow(int x, int y) {
    int w = 0, h = 0;
    const std::vector<uint32_t> frame = Platform().CapturedFrame(&w, &h);
    if (x >= w || y >= h) return Bgr{};
    const uint32_t c = frame[size_t(y) * w + x];
    return Bgr{uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)};
  }
  // The galleries and the music room fade out of and back into the clean picture.
  static void FillClean(Bgr c) { Fill(g_pVsCleanBits, c); }
  // A row, then the row copied down the picture.
  static void Fill(uint8_t* bits, Bgr c) {
    for (int x = 0; x < kVsWidth; ++x) {
      uint8_t* p = bits + size_t(x) * 4;
      p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = 0;
    }
    for (int y = 1; y < kVsHeight; ++y) std::memcpy(bits + size_t(y) * kVsWidth * 4, bits, size_t(kVsWidth) * 4);
  }

  // The cursor to a picture point, where the picture lies in the current
  // screen mode.
  void MoveTo(int x, int y) {
    POINT p = PictureToClient(CurrentPictureArea(), POINT{x, y});
    Platform().ClientToScreen(m_hWnd, &p);
    Platform().SetCursor(p.x, p.y);
  }
  // Scripted at times after `base`: a click at a point, a key stroke.
  void ClickAt(uint32_t at, int x, int y, int button = 0, uint32_t holdMs = 40) {
    Platform().At(at, [this, x, y] { MoveTo(x, y); });
    Platform().At(at + 10, [this, button] { Platform().SetMouseButton(button, true); });
    Platform().At(at + 10 + holdMs, [this, button] { Platform().SetMouseButton(button, false); });
  }
  // Press and release between two pumps, as a touchpad tap delivers them.
  void TapAt(uint32_t at, int x, int y, int button = 0) {
    Platform().At(at, [this, x, y] { MoveTo(x, y); });
    Platform().At(at + 10, [this, button] {
      Platform().SetMouseButton(button, true);
      Platform().SetMouseButton(button, false);
    });
  }
  // The move, the press and the release in one pump, as xdotool's
  // "mousemove X Y click 1" delivers them.
  void MoveTapAt(uint32_t at, int x, int y, int button = 0) {
    Platform().At(at, [this, x, y, button] {
      MoveTo(x, y);
      Platform().SetMouseButton(button, true);
      Platform().SetMouseButton(button, false);
    });
  }
  void KeyAt(uint32_t at, uint8_t dik, uint32_t holdMs = 40) {
    Platform().At(at, [this, dik] { Platform().SetKey(dik, true); });
    Platform().At(at + holdMs, [this, dik] { Platform().SetKey(dik, false); });
  }

  // The main loop's passes for `ms` of the clock, or until `done` answers true.
  bool RunGame(uint32_t ms, const std::function<bool()>& done = {}) {
    const uint32_t end = Platform().Now() + ms;
    while (Platform().Now() < end && m_pCore->PumpOnce()) {
      if (done && done()) return true;
      m_pCore->DispatchInput();
      m_pCore->StepFrame();
    }
    return done && done();
  }

  // A stereo tone of `ms` as the WAVE file `path` of the game folder.
  void WriteTone(const std::string& path, uint32_t rate, uint32_t ms) {
    wave::Form s;
    s.channels = 2;
    s.rate = rate;
    s.data = wave::Bytes16(PcmTone(2, rate, uint32_t(uint64_t{rate} * ms / 1000)));
    WriteFile(path, wave::Build(s));
  }
  // A short clip under the "se" folder, for the screens' voices.
  void WriteClip(const std::string& name, uint32_t ms = 300) { WriteTone("se/" + name + ".wav", 22050, ms); }

  void Watch(std::vector<POINT> points) {
    m_Watched = std::move(points);
    m_Samples.clear();
    Sample();
  }
  void Sample() {
    if (m_Watched.empty() || !g_pVsFrontBits) return;
    SampleRow row{Platform().Now(), {}};
    for (const POINT& p : m_Watched) row.at.push_back(Front(p.x, p.y));
    if (m_Samples.empty() || m_Samples.back().at != row.at) m_Samples.push_back(row);
  }
  // The successive values of watched point `i`, with the times they were first seen.
  std::vector<SampleRow> Changes(size_t i) const {
    std::vector<SampleRow> out;
    for (const SampleRow& s : m_Samples)
      if (out.empty() || out.back().at[0] != s.at[i]) out.push_back({s.time, {s.at[i]}});
    return out;
  }

  CQelBase* m_pCore = nullptr;
  HWND m_hWnd = nullptr;
  std::vector<POINT> m_Watched;
  std::vector<SampleRow> m_Samples;
};

// T[a][v] and B[a][s][d] as the screens' fades define them.
inline uint8_t Mul(int a, int v) { return uint8_t(v * (a + 1) / 256); }
inline uint8_t Blend(int a, int s, int d) { return uint8_t(std::min(255, Mul(a, s) + Mul(255 - a, d))); }
inline Bgr Blend(int a, Bgr s, Bgr d) {
  auto one = [a](uint8_t x, uint8_t y) { return x == y ? x : Blend(a, x, y); };
  return Bgr{one(s.b, d.b), one(s.g, d.g), one(s.r, d.r)};
}
inline Bgr Scale(int a, Bgr c) { return Bgr{Mul(a, c.b), Mul(a, c.g), Mul(a, c.r)}; }
