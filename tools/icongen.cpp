// icongen OUT.cpp: draws the program's 32 x 32 window icon (a crescent moon
// and two stars on a night-blue tile with rounded corners) and writes it as
// the C++ table platform/sdl/window_icon.h declares. Run by the build.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kSize = 32;
constexpr int kSub = 4;  // samples per pixel along each axis, for smooth edges

struct Colour {
  double r = 0, g = 0, b = 0, a = 0;  // premultiplied, 0..1
};

Colour Opaque(double r, double g, double b) { return Colour{r, g, b, 1.0}; }

Colour Over(const Colour& top, const Colour& under) {
  const double k = 1.0 - top.a;
  return Colour{top.r + under.r * k, top.g + under.g * k, top.b + under.b * k, top.a + under.a * k};
}

bool InCircle(double x, double y, double cx, double cy, double r) {
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Distance inside the tile's edge (negative outside): a square from 1 to 31
// with corners of radius 6.
double InsideTile(double x, double y) {
  constexpr double lo = 1.0, hi = 31.0, r = 6.0;
  const double qx = std::max({lo + r - x, x - (hi - r), 0.0});
  const double qy = std::max({lo + r - y, y - (hi - r), 0.0});
  const double corner = r - std::sqrt(qx * qx + qy * qy);
  const double side = std::min({x - lo, hi - x, y - lo, hi - y});
  return std::min(corner, side);
}

// A four-pointed star: |dx|^0.5 + |dy|^0.5 below a size.
bool InStar(double x, double y, double cx, double cy, double size) {
  return std::sqrt(std::fabs(x - cx)) + std::sqrt(std::fabs(y - cy)) <= std::sqrt(size);
}

Colour Sample(double x, double y) {
  const double edge = InsideTile(x, y);
  if (edge < 0) return Colour{};
  // Night sky from deep blue at the top to violet at the bottom, with a
  // lighter rim.
  const double t = y / kSize;
  Colour c = Opaque(0.10 + 0.25 * t, 0.13 + 0.09 * t, 0.33 + 0.22 * t);
  if (edge < 1.0) c = Opaque(0.45, 0.42, 0.72);
  const Colour moon = Opaque(0.97, 0.91, 0.74);
  if (InCircle(x, y, 13.5, 15.0, 9.0) && !InCircle(x, y, 18.0, 11.5, 7.5)) c = Over(moon, c);
  const Colour star = Opaque(1.0, 0.98, 0.88);
  if (InStar(x, y, 23.5, 20.5, 3.2) || InStar(x, y, 24.0, 8.5, 2.2)) c = Over(star, c);
  return c;
}

uint32_t Pixel(int px, int py) {
  Colour sum;
  for (int j = 0; j < kSub; ++j) {
    for (int i = 0; i < kSub; ++i) {
      const Colour s = Sample(px + (i + 0.5) / kSub, py + (j + 0.5) / kSub);
      sum = Colour{sum.r + s.r, sum.g + s.g, sum.b + s.b, sum.a + s.a};
    }
  }
  const double n = kSub * kSub;
  const double a = sum.a / n;
  if (a <= 0) return 0;
  // Stored straight (not premultiplied), as SDL takes a window icon.
  auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return byte(a) << 24 | byte(sum.r / sum.a) << 16 | byte(sum.g / sum.a) << 8 | byte(sum.b / sum.a);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: icongen OUT.cpp\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out,
               "// Written by tools/icongen at build time.\n"
               "#include \"platform/sdl/window_icon.h\"\n\n"
               "namespace plat {\n\n"
               "const uint32_t kWindowIconPixels[kWindowIconSize * kWindowIconSize] = {\n");
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      std::fprintf(out, "%s0x%08X,%s", x % 8 == 0 ? "    " : " ", Pixel(x, y), x % 8 == 7 ? "\n" : "");
    }
  }
  std::fprintf(out, "};\n\n}  // namespace plat\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
