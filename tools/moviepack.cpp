// moviepack: makes a movie of the game's own pictures and music, as the
// demo's "mpg" movies are: MPEG-1 video with MP2 sound in an MPEG program
// stream. The picture (1024 x 600, with the sprites of --sprite laid over it,
// each cycling through its frames) is slowly zoomed toward a point, faded in
// from black and out again, and scaled to the movie's size; the sound is a
// 16-bit WAVE file.
//
//   moviepack [--size WxH] [--fps N] [--seconds S] [--toward X,Y]
//             [--sprite X,Y,FRAME.png[,FRAME.png...]] [--sound FILE.wav]
//             PICTURE.png OUT.mpg
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/imgpack/picture_read.h"
#include "tools/moviewrite/movie_writer.h"

namespace {

// Placed by its top-left corner in picture pixels; Compose shows the frames in turn, eight a
// second.
struct Sprite {
  int x = 0, y = 0;
  std::vector<imgw::Picture> frames;
};

// ReadWave overwrites the defaults; with two channels the samples alternate between them.
struct Sound {
  int rate = 44100;
  int channels = 2;
  std::vector<int16_t> samples;  // interleaved
};

// towardX, towardY default to the middle of a 1024 x 600 picture; hasSound decides whether the
// movie gets a sound stream at all.
struct Options {
  int width = 768, height = 432, fps = 25;
  double seconds = 6;
  double towardX = 512, towardY = 300;
  std::vector<Sprite> sprites;
  Sound sound;
  bool hasSound = false;
  imgw::Picture picture;
  std::string out;
};

int Fail(const std::string& what) {
  std::fprintf(stderr, "moviepack: %s\n", what.c_str());
  return 1;
}

// Little-endian: the bytes 44 AC 00 00 give 0xAC44, 44100. The caller keeps at + bytes within b.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

// A plain 16-bit PCM WAVE file.
bool ReadWave(const std::string& path, Sound* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    *error = path + " is no WAVE file";
    return false;
  }
  bool format = false;
  // Each chunk is a 4-byte id, a 4-byte size and its body; a chunk claiming more bytes than remain
  // ends the walk with the error below.
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = Le(b, at + 4, 4);
    const size_t body = at + 8;
    if (size > b.size() - body) break;
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
      // Format tag 1 is PCM and bits per sample sit at byte 14; only one or two channels make the
      // format usable, and a data chunk met before it is skipped like any other.
      if (Le(b, body, 2) != 1 || Le(b, body + 14, 2) != 16) break;
      out->channels = static_cast<int>(Le(b, body + 2, 2));
      out->rate = static_cast<int>(Le(b, body + 4, 4));
      format = out->channels == 1 || out->channels == 2;
    } else if (std::memcmp(&b[at], "data", 4) == 0 && format) {
      out->samples.resize(size / 2);
      std::memcpy(out->samples.data(), &b[body], out->samples.size() * 2);
      return true;
    }
    // Bodies are padded to an even length: a 17-byte body puts the next chunk 18 bytes on.
    at = body + size + (size & 1);
  }
  *error = path + " is no 16-bit PCM WAVE file";
  return false;
}

bool ParsePoint(const std::string& text, double* x, double* y) {
  return std::sscanf(text.c_str(), "%lf,%lf", x, y) == 2;
}

// The picture with the sprites of moment `t` (seconds) over it.
void Compose(const Options& o, double t, std::vector<uint8_t>* canvas) {
  const imgw::Picture& p = o.picture;
  canvas->assign(p.bgra.begin(), p.bgra.end());
  for (const Sprite& s : o.sprites) {
    // Eight frames a second: at t = 1.3 s the index is 10, which with three frames shows frame 1.
    const imgw::Picture& f = s.frames[static_cast<size_t>(t * 8) % s.frames.size()];
    for (int y = 0; y < f.h; ++y) {
      for (int x = 0; x < f.w; ++x) {
        const int cx = s.x + x, cy = s.y + y;
        if (cx < 0 || cy < 0 || cx >= p.w || cy >= p.h) continue;
        const uint8_t* src = &f.bgra[(static_cast<size_t>(y) * f.w + x) * 4];
        uint8_t* dst = &(*canvas)[(static_cast<size_t>(cy) * p.w + cx) * 4];
        // Only the colour bytes blend; the canvas alpha keeps the picture's. Source 200 at alpha
        // 128 over 0 gives 25600 / 255, truncated to 100.
        for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>((src[c] * src[3] + dst[c] * (255 - src[3])) / 255);
      }
    }
  }
}

void DrawFrame(const Options& o, int index, uint8_t* bgr0, int pitch) {
  const double t = static_cast<double>(index) / o.fps;
  std::vector<uint8_t> canvas;
  Compose(o, t, &canvas);
  // The window onto the picture shrinks toward the point as the movie goes.
  const double zoom = 1.0 + 0.25 * (t / o.seconds);
  const double aspect = static_cast<double>(o.width) / o.height;
  // The largest window of the output's aspect inside the zoomed picture: for 1024 x 600 into 768 x
  // 432 that is 1024 x 576 at zoom 1 and 819.2 x 460.8 at 1.25.
  double ww = o.picture.w / zoom, wh = ww / aspect;
  if (wh > o.picture.h / zoom) {
    wh = o.picture.h / zoom;
    ww = wh * aspect;
  }
  // Centred on the point unless that would leave the picture; for the default point at zoom 1.25,
  // left = 512 - 409.6 = 102.4.
  const double left = std::clamp(o.towardX - ww / 2, 0.0, o.picture.w - ww);
  const double top = std::clamp(o.towardY - wh / 2, 0.0, o.picture.h - wh);
  // A 0.6 s ramp at each end: at t = 0.3 the picture is half bright, and a movie under 1.2 s never
  // reaches full brightness.
  const double fade = std::clamp(std::min(t, o.seconds - t) / 0.6, 0.0, 1.0);
  for (int y = 0; y < o.height; ++y) {
    for (int x = 0; x < o.width; ++x) {
      // Output pixel centres are mapped into the window, less half a pixel, so whole numbers land
      // on picture pixel centres.
      const double sx = left + (x + 0.5) * ww / o.width - 0.5, sy = top + (y + 0.5) * wh / o.height - 0.5;
      // Clamping to w - 2 keeps x0 + 1 inside the picture, hence main's 2 x 2 minimum; past the
      // last column fx clamps to 1 and repeats the edge pixel.
      const int x0 = std::clamp(static_cast<int>(sx), 0, o.picture.w - 2);
      const int y0 = std::clamp(static_cast<int>(sy), 0, o.picture.h - 2);
      const double fx = std::clamp(sx - x0, 0.0, 1.0), fy = std::clamp(sy - y0, 0.0, 1.0);
      // Only B, G, R are written; the fourth byte stays as the writer left it.
      uint8_t* dst = bgr0 + static_cast<ptrdiff_t>(y) * pitch + x * 4;
      for (int c = 0; c < 3; ++c) {
        auto at = [&](int px, int py) { return canvas[(static_cast<size_t>(py) * o.picture.w + px) * 4 + c]; };
        const double v = (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
                         (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
        dst[c] = static_cast<uint8_t>(std::lround(v * fade));
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::vector<std::string> files;
  std::string error;
  // Anything not taken as an option, an unknown flag or one lacking its value included, counts as
  // a file and so fails the two-file check.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--size" && more) {
      if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2) return Fail("--size wants WxH");
    } else if (a == "--fps" && more) {
      o.fps = std::atoi(argv[++i]);
    } else if (a == "--seconds" && more) {
      o.seconds = std::atof(argv[++i]);
    } else if (a == "--toward" && more) {
      if (!ParsePoint(argv[++i], &o.towardX, &o.towardY)) return Fail("--toward wants X,Y");
    } else if (a == "--sprite" && more) {
      std::stringstream list(argv[++i]);
      std::string part;
      Sprite s;
      double x = 0, y = 0;
      // atof reads a missing part as 0 and the int cast cuts off fractions; every later part is a
      // frame path, so paths cannot hold commas.
      std::getline(list, part, ',');
      x = std::atof(part.c_str());
      std::getline(list, part, ',');
      y = std::atof(part.c_str());
      s.x = static_cast<int>(x);
      s.y = static_cast<int>(y);
      while (std::getline(list, part, ',')) {
        imgw::Picture f;
        if (!imgpack::ReadPicture(part, &f, &error)) return Fail(error);
        s.frames.push_back(std::move(f));
      }
      if (s.frames.empty()) return Fail("--sprite wants X,Y and at least one picture");
      o.sprites.push_back(std::move(s));
    } else if (a == "--sound" && more) {
      if (!ReadWave(argv[++i], &o.sound, &error)) return Fail(error);
      o.hasSound = true;
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2 || o.width < 16 || o.height < 16 || o.fps <= 0 || o.seconds <= 0)
    return Fail("usage: moviepack [--size WxH] [--fps N] [--seconds S] [--toward X,Y] "
                "[--sprite X,Y,FRAME.png...] [--sound FILE.wav] PICTURE.png OUT.mpg");
  if (!imgpack::ReadPicture(files[0], &o.picture, &error)) return Fail(error);
  if (o.picture.w < 2 || o.picture.h < 2) return Fail(files[0] + " is too small");

  moview::MovieRecipe recipe;
  recipe.width = o.width;
  recipe.height = o.height;
  recipe.fps = o.fps;
  // 6 s at 25 fps gives 150 frames.
  recipe.frames = static_cast<int>(std::lround(o.seconds * o.fps));
  recipe.quality = 3;
  // o is captured by reference; WriteMovie calls this only before it returns, while o still lives.
  recipe.drawFrame = [&o](int index, uint8_t* bgr0, int pitch) { DrawFrame(o, index, bgr0, pitch); };
  if (o.hasSound) {
    recipe.sampleRate = o.sound.rate;
    recipe.channels = o.sound.channels;
    // recipe.seconds stays 0, so the sound lasts as long as the frames; sample frame f, channel c
    // sits at f * channels + c, and reads past the file's end give silence.
    recipe.makeSound = [&o](int64_t first, int16_t* samples, int count) {
      const size_t ch = static_cast<size_t>(o.sound.channels);
      for (int i = 0; i < count; ++i) {
        const size_t at = (static_cast<size_t>(first) + i) * ch;
        for (size_t c = 0; c < ch; ++c) samples[i * ch + c] = at + c < o.sound.samples.size() ? o.sound.samples[at + c] : 0;
      }
    };
  } else {
    recipe.audioCodec.clear();
  }
  if (!moview::WriteMovie(files[1], recipe, &error)) return Fail(error);
  return 0;
}
