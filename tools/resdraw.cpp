// resdraw DIR: draws the pictures the program carries as PAM files, which
// imgpack turns into the resources (frame/CMakeLists.txt): the falling
// particles (snow flakes, rain streaks, a tumbling cherry petal in 16 frames
// stacked top to bottom), each small and big, and the two inline text icons
// (a heart and a note) as 88 x 88 grey coverage. Run by the build.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSub = 4;  // samples per pixel along each axis, for smooth edges
constexpr double kPi = 3.14159265358979323846;

struct Colour {
  double r = 0, g = 0, b = 0, a = 0;  // premultiplied, 0..1
};

Colour Paint(double r, double g, double b, double a) { return Colour{r * a, g * a, b * a, a}; }

Colour Over(const Colour& top, const Colour& under) {
  const double k = 1.0 - top.a;
  return Colour{top.r + under.r * k, top.g + under.g * k, top.b + under.b * k, top.a + under.a * k};
}

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// 1 inside, 0 outside, a one-pixel ramp across the edge of a shape given by
// its signed distance (negative inside).
double Fill(double distance) { return Clamp01(0.5 - distance); }

// Distance from (x, y) to the segment from (ax, ay) to (bx, by); `t` receives
// the nearest point's place along it, 0 to 1.
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by, double* t = nullptr) {
  const double dx = bx - ax, dy = by - ay;
  const double s = Clamp01(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy));
  if (t) *t = s;
  return std::hypot(x - ax - s * dx, y - ay - s * dy);
}

// A w x h picture, straight RGBA rows top-down, each pixel the average of
// kSub x kSub samples of `shade(x, y)` in pixel units.
template <typename ShadeFn>
std::vector<uint8_t> Render(int w, int h, ShadeFn shade) {
  std::vector<uint8_t> rgba;
  auto byte = [](double v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255)); };
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      Colour sum;
      for (int j = 0; j < kSub; ++j) {
        for (int i = 0; i < kSub; ++i) {
          const Colour s = shade(px + (i + 0.5) / kSub, py + (j + 0.5) / kSub);
          sum = Colour{sum.r + s.r, sum.g + s.g, sum.b + s.b, sum.a + s.a};
        }
      }
      const double a = sum.a / (kSub * kSub);
      const bool seen = byte(a) != 0;
      rgba.push_back(seen ? byte(sum.r / sum.a) : 0);
      rgba.push_back(seen ? byte(sum.g / sum.a) : 0);
      rgba.push_back(seen ? byte(sum.b / sum.a) : 0);
      rgba.push_back(byte(a));
    }
  }
  return rgba;
}

// A soft round flake: a bright core fading out into a glow.
Colour SoftFlake(double x, double y, double size) {
  const double c = size / 2, r = std::hypot(x - c, y - c) / (size / 2);
  const double a = r < 0.3 ? 1.0 : Clamp01(1.0 - (r - 0.3) / 0.55);
  return Paint(0.96, 0.97, 1.0, a * a * (3 - 2 * a));
}

// A six-armed crystal with side branches, over a faint glow.
Colour Crystal(double x, double y, double size) {
  const double c = size / 2, arm = size * 0.42;
  double d = 1e9;
  for (int k = 0; k < 6; ++k) {
    const double ang = kPi / 6 + k * kPi / 3, ux = std::cos(ang), uy = std::sin(ang);
    d = std::min(d, SegmentDistance(x, y, c, c, c + arm * ux, c + arm * uy));
    // The branches leave the arm at 60 % of its length, 60 degrees off it.
    const double bx = c + arm * 0.6 * ux, by = c + arm * 0.6 * uy;
    for (int side : {-1, 1}) {
      const double b = ang + side * kPi / 3;
      d = std::min(d, SegmentDistance(x, y, bx, by, bx + arm * 0.3 * std::cos(b), by + arm * 0.3 * std::sin(b)));
    }
  }
  const double glow = Clamp01(1.0 - std::hypot(x - c, y - c) / (size / 2)) * 0.35;
  return Over(Paint(0.94, 0.97, 1.0, Fill(d - size / 24)), Paint(0.85, 0.92, 1.0, glow * glow));
}

// A streak along the direction the rain moves, its head (bottom) brighter
// than its tail.
Colour Streak(double x, double y, double ax, double ay, double bx, double by, double width) {
  double t = 0;
  const double d = SegmentDistance(x, y, ax, ay, bx, by, &t);
  return Paint(0.82, 0.88, 0.98, Fill(d - width / 2) * (0.15 + 0.65 * t));
}

// A cherry petal spinning about its centre and turning over as it falls:
// frame f of 16, in a size x size frame.
Colour Petal(double x, double y, double size, int frame) {
  const double spin = 2 * kPi * frame / 16, turn = std::cos(2 * kPi * frame / 16);
  const double length = size * 0.72, halfWidth = size * 0.26 * (0.3 + 0.7 * std::fabs(turn));
  // Petal coordinates: u along the petal (0 at its base), v across it.
  const double dx = x - size / 2, dy = y - size / 2;
  const double u = (dx * std::cos(spin) + dy * std::sin(spin)) / length + 0.5;
  const double v = (-dx * std::sin(spin) + dy * std::cos(spin)) / halfWidth;
  if (u <= 0 || u >= 1) return Colour{};
  // Narrow at the base, widest near the tip, with the notch of a cherry
  // petal cut into the tip.
  const double outline = std::pow(std::sin(kPi * std::pow(u, 0.75)), 0.6);
  const double edge = (std::fabs(v) - outline) * halfWidth;
  const double notch = (0.84 + 0.35 * std::fabs(v) - u) * length;
  const double a = Fill(std::max(edge, -notch));
  const double shade = turn < 0 ? 0.9 : 1.0;  // the underside is a little darker
  return Paint(shade * (0.94 + 0.06 * u), shade * (0.62 + 0.24 * u), shade * (0.74 + 0.16 * u), a * 0.95);
}

// The icons are coverage: white ink on nothing. Coordinates in pixels of 88.
Colour Ink(double a) { return Paint(1, 1, 1, a); }

Colour Heart(double x, double y) {
  // (X^2 + Y^2 - 1)^3 - X^2 Y^3 <= 0, Y upward, 32 pixels a unit.
  const double hx = (x - 44) / 32, hy = (48 - y) / 32;
  const double q = hx * hx + hy * hy - 1;
  const double f = q * q * q - hx * hx * hy * hy * hy;
  // f's gradient turns the implicit value into a distance in pixels.
  const double gx = 6 * hx * q * q - 2 * hx * hy * hy * hy, gy = 6 * hy * q * q - 3 * hx * hx * hy * hy;
  const double g = std::hypot(gx, gy) / 32;
  return Ink(g > 1e-9 ? Fill(f / g) : f <= 0);
}

// An eighth note: a tilted head, a stem on its right and a flag curling down.
Colour Note(double x, double y) {
  const double tilt = -22 * kPi / 180, hx = x - 34, hy = y - 66;
  const double ex = hx * std::cos(tilt) + hy * std::sin(tilt), ey = -hx * std::sin(tilt) + hy * std::cos(tilt);
  const double head = (std::hypot(ex / 15, ey / 10.5) - 1) * 10.5;
  const double stem = std::max({43.5 - x, x - 49.5, 12 - y, y - 64});
  double flag = 1e9;
  for (int i = 0; i <= 200; ++i) {
    // A quadratic curve from the stem's top out to the right and down,
    // thinning from 8 to 2.5 pixels.
    const double t = i / 200.0, s = 1 - t;
    const double cx = s * s * 47 + 2 * s * t * 72 + t * t * 66, cy = s * s * 14 + 2 * s * t * 26 + t * t * 52;
    flag = std::min(flag, std::hypot(x - cx, y - cy) - (8 - 5.5 * t) / 2);
  }
  return Ink(Fill(std::min({head, stem, flag})));
}

bool WritePam(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, bool grey) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    std::perror(path.c_str());
    return false;
  }
  std::fprintf(out, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL 255\nTUPLTYPE %s\nENDHDR\n", w, h, grey ? 1 : 4,
               grey ? "GRAYSCALE" : "RGB_ALPHA");
  for (size_t p = 0; p < rgba.size(); p += 4) {
    // Coverage is the ink's alpha.
    if (grey) std::fputc(rgba[p + 3], out);
    else std::fwrite(&rgba[p], 1, 4, out);
  }
  const bool ok = std::ferror(out) == 0;
  return std::fclose(out) == 0 && ok;
}

// The 16 petal frames stacked top to bottom.
std::vector<uint8_t> PetalStrip(int size) {
  return Render(size, size * 16, [size](double x, double y) {
    const int frame = static_cast<int>(y) / size;
    return Petal(x, y - frame * size, size, frame);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: resdraw DIR\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  struct Drawing {
    const char* name;
    int w, h;
    std::vector<uint8_t> rgba;
    bool grey;
  };
  const Drawing drawings[] = {
      {"snow01", 16, 16, Render(16, 16, [](double x, double y) { return SoftFlake(x, y, 16); }), false},
      {"snow02", 24, 24, Render(24, 24, [](double x, double y) { return Crystal(x, y, 24); }), false},
      {"rain01", 16, 64, Render(16, 64, [](double x, double y) { return Streak(x, y, 1.0, 13.3, 15.0, 50.7, 1.3); }),
       false},
      {"rain02", 24, 128,
       Render(24, 128, [](double x, double y) { return Streak(x, y, 2.0, 10.0, 22.0, 116.7, 1.8); }), false},
      {"hana01", 16, 256, PetalStrip(16), false},
      {"hana02", 24, 384, PetalStrip(24), false},
      {"font00", 88, 88, Render(88, 88, Heart), true},
      {"font01", 88, 88, Render(88, 88, Note), true},
  };
  for (const Drawing& d : drawings)
    if (!WritePam(dir + d.name + ".pam", d.w, d.h, d.rgba, d.grey)) return 1;
  return 0;
}
