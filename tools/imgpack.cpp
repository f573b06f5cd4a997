// imgpack: turns pictures into the engine's picture files (BMP, the ".abm"
// forms and animations, ".dat"), as files or as C++ tables. Needs no engine
// library: its output is compiled into the engine.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tools/imgpack/frame_lists.h"
#include "tools/imgpack/output.h"
#include "tools/imgpack/palette.h"
#include "tools/imgpack/picture_read.h"
#include "tools/imgwrite/image_writer.h"

namespace {

// Printed whenever ParseArguments rejects the command line.
constexpr char kUsage[] =
    "usage: imgpack FORM [--top-down[=READER]] [--dib] [--dat] [--cpp SYMBOL] INPUT... OUT\n"
    "Pictures are PNG, binary PPM (P6) or PAM (P7, depth 1 to 4); alpha comes\n"
    "from PNG and PAM.\n"
    "forms:\n"
    "  --bmp24 PICTURE OUT            24-bit BMP\n"
    "  --bmp8 PICTURE OUT             8-bit BMP of the picture's own colours (at\n"
    "                                 most 256; a grey picture gets the grey ramp)\n"
    "  --abm8 PICTURE OUT             indexed .abm (format -8) with its alpha\n"
    "  --abm32 PICTURE OUT            true-colour .abm (format 32)\n"
    "  --kind1 FRAMES SEQUENCES OUT   animation, frame 0 stored raw\n"
    "  --kind3 FRAMES SEQUENCES OUT   animation, every frame coded\n"
    "  --kind2 FRAMES SEQUENCES OUT   layered animation of frame 0's size\n"
    "FRAMES lists one picture a line (--kind2: \"x y layer PICTURE\"), paths taken\n"
    "from the list's folder; SEQUENCES one sequence a line, \"mode f0 f1 ...\".\n"
    "options:\n"
    "  --top-down    BMP rows first row first (else bottom-up); the engine's\n"
    "                readers take such rows in two ways, so name the one the\n"
    "                picture is for, unless its rows are a multiple of 4 bytes\n"
    "                or it is a --dib:\n"
    "  --top-down=sprites  rows one after another, as the sprite loader and the\n"
    "                gallery's pictures read them (a transition mask is read\n"
    "                bottom-up only)\n"
    "  --top-down=screens  rows padded to 4 bytes, as the screens' backgrounds\n"
    "                and parts, the text cells and a packed DIB read them\n"
    "  --dib         BMP without its 14-byte file header, as a bitmap resource\n"
    "  --dat         pack the result with Huffman (a .dat)\n"
    "  --cpp SYMBOL  write C++ defining const uint8_t SYMBOL[], size_t SYMBOLSize\n";

// kNone means no form flag has been seen yet. ParseArguments fails if it is still kNone at the
// end.
enum class Form { kNone, kBmp24, kBmp8, kAbm8, kAbm32, kKind1, kKind2, kKind3 };
// --top-down, and the reader it names.
enum class TopDown { kNo, kUnnamed, kSprites, kScreens };

// paths holds the arguments that are not flags, in order: "--kind1 f.txt s.txt out.abm" gives
// FRAMES, SEQUENCES, OUT.
struct Options {
  Form form = Form::kNone;
  TopDown topDown = TopDown::kNo;
  bool dib = false, dat = false;
  std::string symbol;
  std::vector<std::string> paths;  // inputs, then the output
};

bool IsBmp(Form f) { return f == Form::kBmp24 || f == Form::kBmp8; }
bool IsAnimation(Form f) { return f == Form::kKind1 || f == Form::kKind2 || f == Form::kKind3; }

// False when the arguments do not make a command.
bool ParseArguments(int argc, char** argv, Options* o) {
  static const std::pair<const char*, Form> kForms[] = {
      {"--bmp24", Form::kBmp24}, {"--bmp8", Form::kBmp8},   {"--abm8", Form::kAbm8},  {"--abm32", Form::kAbm32},
      {"--kind1", Form::kKind1}, {"--kind2", Form::kKind2}, {"--kind3", Form::kKind3},
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    bool known = false;
    // A second form flag makes the whole command invalid, even when it repeats the first one.
    for (const auto& [name, form] : kForms) {
      if (a == name) {
        if (o->form != Form::kNone) return false;
        o->form = form;
        known = true;
      }
    }
    if (known) continue;
    if (a == "--top-down") {
      o->topDown = TopDown::kUnnamed;
    } else if (a == "--top-down=sprites") {
      o->topDown = TopDown::kSprites;
    } else if (a == "--top-down=screens") {
      o->topDown = TopDown::kScreens;
    } else if (a == "--dib") {
      o->dib = true;
    } else if (a == "--dat") {
      o->dat = true;
    } else if (a == "--cpp") {
      // The ++i consumes the symbol, so the loop never takes it as a path. A missing or
      // non-identifier symbol rejects the command.
      if (++i == argc || !imgpack::IsIdentifier(argv[i])) return false;
      o->symbol = argv[i];
    } else if (a.size() > 1 && a[0] == '-') {
      return false;
    } else {
      o->paths.push_back(a);
    }
  }
  // --top-down and --dib apply only to the BMP forms.
  if (o->form == Form::kNone || ((o->topDown != TopDown::kNo || o->dib) && !IsBmp(o->form))) return false;
  // Animations need FRAMES, SEQUENCES and OUT; every other form needs PICTURE and OUT.
  return o->paths.size() == (IsAnimation(o->form) ? 3u : 2u);
}

// Always returns false, so a caller can write `return Step() || Fail(...)`.
bool Fail(const std::string& message) {
  std::fprintf(stderr, "imgpack: %s\n", message.c_str());
  return false;
}

bool Read(const std::string& path, imgw::Picture* out) {
  std::string error;
  return imgpack::ReadPicture(path, out, &error) || Fail(path + ": " + error);
}

// keepAlpha is true only for --abm8; --bmp8 indexes the colours without their alpha.
bool ReadIndexed(const std::string& path, bool keepAlpha, imgw::Indexed* out) {
  imgw::Picture picture;
  std::string error;
  if (!Read(path, &picture)) return false;
  return imgpack::ToIndexed(picture, keepAlpha, out, &error) || Fail(path + ": " + error);
}

// The frames of an animation, checked the way the engine will read them.
bool MakeAnimation(const Options& o, imgw::Bytes* out) {
  const bool layered = o.form == Form::kKind2;
  std::vector<imgpack::FrameEntry> entries;
  std::vector<imgw::Sequence> sequences;
  std::string error;
  if (!imgpack::ReadFrameList(o.paths[0], layered, &entries, &error)) return Fail(error);
  if (entries.empty()) return Fail(o.paths[0] + ": no frames");
  // Sequences are read against the number of frame entries, so they can be checked against that
  // count.
  if (!imgpack::ReadSequences(o.paths[1], entries.size(), &sequences, &error)) return Fail(error);
  std::vector<imgw::LayerFrame> frames(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    imgw::LayerFrame& f = frames[i];
    if (!Read(entries[i].path, &f.picture)) return false;
    f.x = entries[i].x;
    f.y = entries[i].y;
    f.layer = uint8_t(entries[i].layer);
    // frames[0] is read in the first pass, so frame 0 is compared with itself and always passes.
    // In the layered form a 100 x 50 frame on a 640 x 480 frame 0 fits at x = 540 but not at x =
    // 541.
    const imgw::Picture& base = frames[0].picture;
    const bool inside = layered ? f.x >= 0 && f.y >= 0 && f.x <= base.w - f.picture.w && f.y <= base.h - f.picture.h
                                : f.picture.w == base.w && f.picture.h == base.h;
    if (!inside)
      return Fail(entries[i].path + (layered ? ": lies outside frame 0" : ": not the size of frame 0"));
  }
  if (layered) {
    size_t layers = 1;
    // A layer is counted each time the layer number changes from one frame to the next: layers
    // 0,0,1,1,0 count as 3.
    for (size_t i = 1; i < frames.size(); ++i) layers += frames[i].layer != frames[i - 1].layer;
    if (layers != sequences.size())
      return Fail(o.paths[1] + ": " + std::to_string(sequences.size()) + " sequences for " + std::to_string(layers) +
                  " layers");
    *out = imgw::WriteAbmKind2(frames[0].picture.w, frames[0].picture.h, frames, sequences);
  } else {
    std::vector<imgw::Picture> pictures;
    // The pictures are moved out, which leaves the entries in frames empty. Nothing below reads
    // them.
    for (imgw::LayerFrame& f : frames) pictures.push_back(std::move(f.picture));
    *out = o.form == Form::kKind1 ? imgw::WriteAbmKind1(pictures, sequences) : imgw::WriteAbmKind3(pictures, sequences);
  }
  // The writers return no bytes when the frame or sequence counts do not fit the format.
  return !out->empty() || Fail(o.paths[0] + ": too many frames or sequences");
}

// How the rows of a top-down bitmap `width` pixels wide follow each other, for
// the reader named; false when none is named and the readers differ for it.
bool TopDownRowsFor(const Options& o, int width, int bytesPerPixel, imgw::TopDownRows* rows) {
  // kForScreens is the default and is also what a bottom-up BMP gets, where Make ignores it. A
  // 10-pixel row at 3 bytes is 30 bytes, not a multiple of 4, so an unnamed --top-down fails. A
  // 4-pixel row (12 bytes) passes.
  const size_t rowBytes = size_t(width) * size_t(bytesPerPixel);
  *rows = imgw::TopDownRows::kForScreens;
  if (o.topDown == TopDown::kSprites) {
    // A packed DIB is always read with padded rows, so the sprite layout is refused for it.
    if (o.dib) return Fail("--top-down=sprites: a packed DIB's rows are read padded to 4 bytes");
    *rows = imgw::TopDownRows::kForSprites;
  }
  if (o.topDown != TopDown::kUnnamed || o.dib || rowBytes % 4 == 0) return true;
  return Fail("top-down rows of " + std::to_string(rowBytes) +
              " bytes are read one after another by the sprite loader and the gallery, padded to 4 bytes by "
              "the screens' loader: say which with --top-down=sprites or --top-down=screens");
}

bool Make(const Options& o, imgw::Bytes* out) {
  if (IsAnimation(o.form)) return MakeAnimation(o, out);
  const std::string& input = o.paths[0];
  // Without any --top-down flag, the BMP is written bottom-up.
  const bool bottomUp = o.topDown == TopDown::kNo;
  imgw::Picture picture;
  imgw::Indexed indexed;
  imgw::TopDownRows rows;
  switch (o.form) {
    case Form::kBmp24:
      if (!Read(input, &picture) || !TopDownRowsFor(o, picture.w, 3, &rows)) return false;
      *out = imgw::WriteBmp24(picture, bottomUp, rows);
      break;
    case Form::kBmp8:
      if (!ReadIndexed(input, false, &indexed) || !TopDownRowsFor(o, indexed.w, 1, &rows)) return false;
      *out = imgw::WriteBmp8(indexed, bottomUp, rows);
      break;
    case Form::kAbm8:
      if (!ReadIndexed(input, true, &indexed)) return false;
      *out = imgw::WriteAbmIndexed(indexed);
      break;
    default:
      if (!Read(input, &picture)) return false;
      *out = imgw::WriteAbm32(picture);
      break;
  }
  // ParseArguments allows --dib only for BMP forms, so only a BMP's 14-byte file header is removed
  // here.
  if (o.dib) out->erase(out->begin(), out->begin() + 14);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArguments(argc, argv, &o)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  imgw::Bytes bytes;
  if (!Make(o, &bytes)) return 1;
  // Huffman packing comes after the DIB header is removed, so a --dib --dat packs the headerless
  // bitmap.
  if (o.dat) bytes = imgw::PackDat(bytes);
  std::string error;
  // The last path is the output.
  if (!imgpack::WriteOutput(o.paths.back(), bytes, o.symbol, o.paths[0], &error)) {
    Fail(error);
    return 1;
  }
  return 0;
}
