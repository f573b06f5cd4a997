// qel_desktop_game DIR: writes the pictures, sounds and AVI the desktop
// suite's games share into the game folder DIR (its scripts are the suite's
// own), and DIR/places.sh, where the suite reads the points it clicks, in
// picture coordinates, from the screens' own tables: the yes/no question's
// buttons, the settings' full-screen radios and reset button.
//
// The farewell the quit question says after yes, by each of its speakers, is
// a short silence: a missing one would be reported in a box of its own.
//
// Colours are chosen so that a pixel tells what shows: the picture a flat
// blue, the questions' frame green (the settings' reset question's orange),
// the settings' page a flat grey; the AVI's frame i a flat grey of level
// 16 + 8 * (i % 28) at 10 frames a second, with a 440 Hz tone.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "screens/config_mode.h"
#include "screens/msg_mode.h"
#include "tests/support/wave_writer.h"
#include "tools/imgwrite/image_writer.h"
#include "tools/moviewrite/movie_writer.h"

namespace {

constexpr int kFps = 10;
constexpr int kAviSeconds = 60;

imgw::Picture Flat(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  imgw::Picture p{w, h, {}};
  p.bgra.reserve(static_cast<size_t>(w) * h * 4);
  for (int i = 0; i < w * h; ++i) p.bgra.insert(p.bgra.end(), {b, g, r, 255});
  return p;
}

void Fill(imgw::Picture* p, int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col) {
      uint8_t* px = &p->bgra[(static_cast<size_t>(row) * p->w + col) * 4];
      px[0] = b, px[1] = g, px[2] = r, px[3] = 255;
    }
}

bool Save(const std::string& path, const imgw::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!bytes.empty() && out) return true;
  std::fprintf(stderr, "qel_desktop_game: cannot write %s\n", path.c_str());
  return false;
}

// The yes/no question's parts: the frame, then each button's normal, hover
// and pressed looks in rows below it (the table's own places).
imgw::Picture QuestionParts(uint8_t r, uint8_t g, uint8_t b) {
  imgw::Picture p = Flat(352, 360, r, g, b);
  for (int button = 1; button <= 2; ++button) {
    const ControlRow& r = g_YesNoButtons[button];
    const uint8_t red = button == 1 ? 224 : 96;
    Fill(&p, r.nx, r.ny, r.w, r.h, red, 224, 224);
    Fill(&p, r.hx, r.hy, r.w, r.h, red, 255, 160);
    Fill(&p, r.px, r.py, r.w, r.h, red, 128, 128);
  }
  return p;
}

bool WriteAvi(const std::string& path) {
  moview::MovieRecipe recipe;
  recipe.container = "avi";
  recipe.videoCodec = "mjpeg";
  recipe.audioCodec = "pcm_s16le";
  recipe.width = 64;
  recipe.height = 48;
  recipe.fps = kFps;
  recipe.frames = kFps * kAviSeconds;
  recipe.sampleRate = 22050;
  recipe.channels = 1;
  recipe.drawFrame = [](int index, uint8_t* bgr0, int pitch) {
    moview::FillGrey(bgr0, pitch, 64, 48, static_cast<uint8_t>(16 + 8 * (index % 28)));
  };
  recipe.makeSound = [](int64_t first, int16_t* samples, int count) {
    moview::FillTone(first, samples, count, 1, 22050, 440, 12000);
  };
  std::string error;
  if (moview::WriteMovie(path, recipe, &error)) return true;
  std::fprintf(stderr, "qel_desktop_game: cannot write %s: %s\n", path.c_str(), error.c_str());
  return false;
}

// A tenth of a second of silence.
imgw::Bytes Silence() {
  wave::Form form;
  form.data.assign(22050 / 10 * 4, 0);
  return wave::Build(form);
}

std::string Centre(const char* name, const ControlRow& r) {
  return std::string(name) + "=\"" + std::to_string(r.x + r.w / 2) + " " + std::to_string(r.y + r.h / 2) + "\"\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qel_desktop_game DIR\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  const std::string grp = dir + "GRP/";
  std::error_code ec;
  std::filesystem::create_directories(grp, ec);
  const imgw::Picture parts = QuestionParts(32, 160, 64);
  bool ok = Save(grp + "back.bmp", imgw::WriteBmp24(Flat(1024, 600, 40, 80, 200), true));
  for (const char* name : {"end_yn.abm", "title_yn.abm", "qload_yn.abm"})
    ok = Save(grp + name, imgw::WriteAbm32(parts)) && ok;
  ok = Save(grp + "cfini_yn.abm", imgw::WriteAbm32(QuestionParts(176, 96, 32))) && ok;
  for (const char* name : {"cfm_bk0.bmp", "cfm_bk1.bmp"})
    ok = Save(grp + name, imgw::WriteBmp24(Flat(1024, 600, 128, 128, 128), true)) && ok;
  ok = Save(grp + "cfm_cp.abm", imgw::WriteAbm32(Flat(256, 376, 200, 200, 200))) && ok;
  std::filesystem::create_directories(dir + "se", ec);
  for (const char* name : {"aa3426", "ab3497", "ac3020", "ba1808", "bb1000", "bc0715"})
    ok = Save(dir + "se/" + name + ".wav", Silence()) && ok;
  ok = WriteAvi(dir + "grey.avi") && ok;
  std::ofstream places(dir + "places.sh");
  places << Centre("yes", g_YesNoButtons[1]) << Centre("no", g_YesNoButtons[2])
         << Centre("full1", g_ConfigItems[5]) << Centre("full2", g_ConfigItems[6])
         << Centre("reset", g_ConfigItems[0]);
  return ok && places ? 0 : 1;
}
