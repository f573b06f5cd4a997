// qel_screen_probe WINDOW X Y [W H]: what the screen shows over a window's
// points (X, Y) to (X + W - 1, Y + H - 1), one "R G B" line a pixel, rows
// top-down: whatever window lies above it, as a player sees it. Fails when
// the window is gone or a point lies off the screen. Cheap enough for the
// desktop suite to ask many times a second.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool s_bFailed = false;

int NoteError(Display*, XErrorEvent*) {
  s_bFailed = true;
  return 0;
}

int Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
  const unsigned long top = mask >> std::countr_zero(mask);
  return static_cast<int>(value * 255 / top);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 6) {
    std::fprintf(stderr, "usage: qel_screen_probe WINDOW X Y [W H]\n");
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
  const int w = argc == 6 ? std::atoi(argv[4]) : 1, h = argc == 6 ? std::atoi(argv[5]) : 1;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || w <= 0 || h <= 0) return 1;
  XSetErrorHandler(NoteError);
  const Window root = DefaultRootWindow(display);
  int rx = 0, ry = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, root, x, y, &rx, &ry, &child);
  XSync(display, False);
  const int sw = DisplayWidth(display, DefaultScreen(display)), sh = DisplayHeight(display, DefaultScreen(display));
  if (s_bFailed || rx < 0 || ry < 0 || rx + w > sw || ry + h > sh) return 1;
  XImage* image = XGetImage(display, root, rx, ry, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                            ZPixmap);
  if (image == nullptr) return 1;
  std::string out;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      const unsigned long p = XGetPixel(image, col, row);
      out += std::to_string(Channel(p, image->red_mask)) + ' ' + std::to_string(Channel(p, image->green_mask)) +
             ' ' + std::to_string(Channel(p, image->blue_mask)) + '\n';
    }
  XDestroyImage(image);
  XCloseDisplay(display);
  std::fputs(out.c_str(), stdout);
  return 0;
}
