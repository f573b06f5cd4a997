#include "platform/text/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <sys/mman.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/text/sjis.h"

namespace plat {

namespace {

// A height of 0 in Open becomes a 12-pixel character height.
constexpr int kDefaultCharHeight = 12;
constexpr int kRegularWeight = 400;
constexpr int kBoldWeight = 600;  // from here on a face without bold is emboldened
constexpr char32_t kProbeChar = 0x3042;  // a hiragana letter: the face has Japanese glyphs
constexpr const char* kStandIn = "IPAGothic";

// Shared by every open face; made with the first, freed with the last.
FT_Library g_Library = nullptr;
// AcquireLibrary initialises the library when this goes from 0 to 1, and ReleaseLibrary frees it
// when it falls back to 0. Both run without a lock.
int g_nLibraryUsers = 0;

FT_Library AcquireLibrary() {
  // When initialisation fails the count stays 0, so the next call tries again.
  if (g_nLibraryUsers == 0 && FT_Init_FreeType(&g_Library) != 0) return nullptr;
  ++g_nLibraryUsers;
  return g_Library;
}

void ReleaseLibrary() {
  if (--g_nLibraryUsers == 0) {
    FT_Done_FreeType(g_Library);
    g_Library = nullptr;
  }
}

std::mutex g_MappedLock;
// Weak pointers keep no file mapped. Entries are never erased; an expired one is overwritten when
// its path is mapped again.
std::map<std::string, std::weak_ptr<const FontFile>> g_Mapped;

// The one code point of a Shift-JIS character, 0 when it has none.
char32_t CodePoint(uint32_t code) {
  char bytes[2];
  size_t n = 0;
  // A two-byte code splits into lead and trail bytes: 0x82A0 gives 0x82 then 0xA0.
  if (code > 0xFF) bytes[n++] = static_cast<char>(code >> 8);
  bytes[n++] = static_cast<char>(code);
  const std::string u = SjisToUtf8(std::string_view(bytes, n));
  // The replacement character means the code has no mapping.
  if (u.empty() || u == "\xEF\xBF\xBD") return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(u.data());
  // The sequence length is read from the UTF-8 lead byte.
  const int len = p[0] < 0x80 ? 1 : p[0] < 0xE0 ? 2 : p[0] < 0xF0 ? 3 : 4;
  if (static_cast<size_t>(len) != u.size()) return 0;  // more than one character
  // The mask keeps the lead byte's payload bits: 0x0F for three bytes, 0x1F for two.
  char32_t cp = len == 1 ? p[0] : p[0] & (0x7F >> len);
  // For E3 81 82: 0x3, then 0xC1, then 0x3042.
  for (int i = 1; i < len; ++i) cp = (cp << 6) | (p[i] & 0x3F);
  return cp;
}

const FcChar8* Fc(const char* s) { return reinterpret_cast<const FcChar8*>(s); }

bool HasFamily(FcPattern* font, const std::string& familyUtf8) {
  FcChar8* name = nullptr;
  // Every family name of the face is compared, ignoring case.
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (FcStrCmpIgnoreCase(name, Fc(familyUtf8.c_str())) == 0) return true;
  return false;
}

bool HasJapanese(FcPattern* font) {
  FcCharSet* set = nullptr;
  return FcPatternGetCharSet(font, FC_CHARSET, 0, &set) == FcResultMatch && FcCharSetHasChar(set, kProbeChar);
}

struct FaceFile {
  std::string path;
  int index = 0;
  bool noBold = false;  // the face has no bold of its own
};

// fontconfig's best face with Japanese glyphs for a family; the caller learns
// whether it is that family or a substitute.
FcPattern* MatchJapanese(const std::string& familyUtf8, int weight) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  FcPatternAddString(pattern, FC_FAMILY, Fc(familyUtf8.c_str()));
  FcPatternAddString(pattern, FC_LANG, Fc("ja"));
  // Only two weights are ever asked for: bold from kBoldWeight on, else regular.
  FcPatternAddInteger(pattern, FC_WEIGHT, weight >= kBoldWeight ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  // Configuration rules are applied first, then defaults fill what is left, before matching.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  // A match without the probe character counts as no match, so the caller moves on to its next
  // choice.
  if (match && !HasJapanese(match)) {
    FcPatternDestroy(match);
    return nullptr;
  }
  return match;
}

bool TakeFile(FcPattern* font, FaceFile* out) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
  out->path = reinterpret_cast<const char*>(file);
  // The face's index within a collection file; 0 when the pattern names none.
  if (FcPatternGetInteger(font, FC_INDEX, 0, &out->index) != FcResultMatch) out->index = 0;
  // fontconfig's own synthetic-bold rule marks a bold request on a face
  // without bold; a pattern without that rule still tells the face's weight.
  int weight = FC_WEIGHT_REGULAR;
  FcBool embolden = FcFalse;
  FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
  FcPatternGetBool(font, FC_EMBOLDEN, 0, &embolden);
  // Any face lighter than demibold counts as having no bold of its own.
  out->noBold = embolden == FcTrue || weight < FC_WEIGHT_DEMIBOLD;
  return true;
}

// The face itself when installed; else the stand-in gothic; else whatever
// Japanese face fontconfig offers for the name. The caller destroys it.
FcPattern* MatchFace(const std::string& familyUtf8, int weight) {
  if (!FcInit()) return nullptr;
  FcPattern* asked = MatchJapanese(familyUtf8, weight);
  // The asked family itself is installed.
  if (asked && HasFamily(asked, familyUtf8)) return asked;
  FcPattern* standIn = MatchJapanese(kStandIn, weight);
  if (standIn && (HasFamily(standIn, kStandIn) || !asked)) {
    if (asked) FcPatternDestroy(asked);
    return standIn;
  }
  if (standIn) FcPatternDestroy(standIn);
  // This may be null when both searches failed.
  return asked;
}

bool FindFace(const std::string& familyUtf8, int weight, FaceFile* out) {
  FcPattern* chosen = MatchFace(familyUtf8, weight);
  const bool ok = chosen && TakeFile(chosen, out);
  if (chosen) FcPatternDestroy(chosen);
  return ok;
}

// The Japanese family name where the face has one, as a Japanese system
// lists it; else its first family name.
const FcChar8* ListedFamily(FcPattern* font) {
  FcChar8* family = nullptr;
  FcChar8* lang = nullptr;
  FcChar8* chosen = nullptr;
  // Family names and their languages share the index k; the first name tagged "ja" wins, else the
  // first name.
  for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &family) == FcResultMatch; ++k) {
    if (!chosen) chosen = family;
    if (FcPatternGetString(font, FC_FAMILYLANG, k, &lang) == FcResultMatch &&
        std::strcmp(reinterpret_cast<const char*>(lang), "ja") == 0)
      return family;
  }
  return chosen;
}

// 26.6 fixed point to whole pixels, rounding halves up: 96 gives 2.
int Round26(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

// Font units to pixels: 880 units at 16 ppem with 1000 units per em gives 14.
int Scale(long units, double ppem, int upem) { return static_cast<int>(std::lround(units * ppem / upem)); }

}  // namespace

FontFile::~FontFile() {
  if (data) munmap(const_cast<uint8_t*>(data), size);
}

std::shared_ptr<const FontFile> MapFontFile(const std::string& path) {
  std::lock_guard<std::mutex> hold(g_MappedLock);
  // operator[] inserts an empty weak pointer for a new path, and locking that gives null.
  if (std::shared_ptr<const FontFile> shared = g_Mapped[path].lock()) return shared;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  // An empty file, or one fstat cannot read, gets no mapping.
  void* data = fstat(fd, &st) == 0 && st.st_size > 0
                   ? mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                   : MAP_FAILED;
  // The mapping stays valid after the descriptor is closed.
  close(fd);
  if (data == MAP_FAILED) return nullptr;
  auto mapped = std::make_shared<FontFile>();
  mapped->data = static_cast<const uint8_t*>(data);
  mapped->size = static_cast<size_t>(st.st_size);
  g_Mapped[path] = mapped;
  return mapped;
}

struct Font::Impl {
  std::shared_ptr<const FontFile> file;  // outlives the face, which reads from it
  FT_Face face = nullptr;
  bool emboldened = false;
  // The glyph asked for last: text drawn in layers asks for it again at once.
  bool haveLast = false;
  uint32_t lastCode = 0;
  bool lastFound = false;
  Glyph last;
  bool Render(uint32_t code, Glyph* out);
  // Only a face that was opened releases the library, matching the acquire in Open.
  ~Impl() {
    if (face) {
      FT_Done_Face(face);
      ReleaseLibrary();
    }
  }
};

Font::Font() : m_p(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Open(std::string_view faceSjis, int height, int weight) {
  FaceFile file;
  if (!FindFace(SjisToUtf8(faceSjis), weight, &file)) return nullptr;
  FT_Library library = AcquireLibrary();
  if (!library) return nullptr;
  std::unique_ptr<Font> font(new Font());
  font->m_p->file = MapFontFile(file.path);
  const FontFile* mapped = font->m_p->file.get();
  if (!mapped || FT_New_Memory_Face(library, mapped->data, static_cast<FT_Long>(mapped->size), file.index,
                                    &font->m_p->face) != 0) {
    // Cleared so that Impl's destructor neither closes the face nor releases the library a second
    // time, since it is released here.
    font->m_p->face = nullptr;
    ReleaseLibrary();
    return nullptr;
  }
  FT_Face face = font->m_p->face;
  const int upem = face->units_per_EM;
  // Returning here destroys the font, and its Impl closes the face and releases the library.
  if (!FT_IS_SCALABLE(face) || upem <= 0) return nullptr;

  // The cell is the Windows ascent and descent of the face, as the system
  // the engine was written for measures it.
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const long winAscent = os2 && os2->usWinAscent ? os2->usWinAscent : face->ascender;
  const long winDescent = os2 && os2->usWinDescent ? os2->usWinDescent : -face->descender;
  // With usWinAscent 880 and usWinDescent 120, cellUnits is 1000.
  const long cellUnits = std::max(1L, winAscent + winDescent);
  if (height == 0) height = -kDefaultCharHeight;
  // A cell height scales to the em: height 16 with 1000 units per em and a cell of 1100 units
  // gives about 14.55 ppem. A negative height is the em itself, so the default -12 gives 12.
  const double ppem = height > 0 ? static_cast<double>(height) * upem / cellUnits : -static_cast<double>(height);
  // At 72 dpi, points equal pixels.
  if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72) != 0) return nullptr;

  font->m_p->emboldened = weight >= kBoldWeight && file.noBold;
  const int extra = font->m_p->emboldened ? 1 : 0;
  FontMetrics& m = font->m_Metrics;
  m.ascent = Scale(winAscent, ppem, upem);
  // A positive height is kept exactly as asked, and the descent below takes the rounding leftover.
  m.height = height > 0 ? height : m.ascent + Scale(winDescent, ppem, upem);
  m.descent = m.height - m.ascent;
  // Height 16 at 14.55 ppem rounds to 15, which leaves an internal leading of 1.
  m.internalLeading = std::max(0, m.height - static_cast<int>(std::lround(ppem)));
  const long lineGap = face->height - (face->ascender - face->descender);
  // The face's line gap, less the part of it the Windows cell already covers beyond ascender and
  // descender, clamped at 0.
  m.externalLeading = std::max(0, Scale(lineGap - (cellUnits - (face->ascender - face->descender)), ppem, upem));
  // An emboldened face is one pixel wider, matching the advance added in Render.
  m.aveCharWidth = (os2 && os2->xAvgCharWidth > 0 ? Scale(os2->xAvgCharWidth, ppem, upem) : m.height / 2) + extra;
  m.maxCharWidth = Scale(face->max_advance_width, ppem, upem) + extra;
  m.weight = font->m_p->emboldened ? weight : (os2 && os2->usWeightClass ? os2->usWeightClass : 400);
  font->m_sPath = file.path;
  return font;
}

bool Font::GetGlyph(uint32_t code, Glyph* out) {
  Impl& f = *m_p;
  if (!f.haveLast || f.lastCode != code) {
    // Cleared before rendering, so the cache is only marked valid once Render has returned.
    f.haveLast = false;
    f.lastFound = f.Render(code, &f.last);
    f.lastCode = code;
    f.haveLast = true;
  }
  *out = f.last;
  return f.lastFound;
}

bool Font::Impl::Render(uint32_t code, Glyph* out) {
  *out = Glyph{};
  // A glyph without ink keeps this 1 x 1 box.
  out->blackBoxX = out->blackBoxY = 1;
  const char32_t cp = CodePoint(code);
  // A code with no character loads glyph 0, the face's missing glyph: it still gives an advance
  // and a bitmap, but Render returns false.
  const FT_UInt index = cp ? FT_Get_Char_Index(face, cp) : 0;
  // Embedded bitmaps are ignored, so every glyph comes from its outline.
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  FT_Pos advance = slot->advance.x;
  if (emboldened && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    // As the system emboldens a face without bold: thicker by 1/24 em, one
    // pixel wider.
    const FT_Pos strength = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
    FT_Outline_Embolden(&slot->outline, strength);
    // 64 is one pixel in 26.6.
    advance += 64;
  }
  out->cellIncX = Round26(advance);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bm = slot->bitmap;
  // Only 8-bit grey bitmaps are copied; anything else leaves the coverage empty, as for a glyph
  // without ink.
  if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
    out->blackBoxX = static_cast<int>(bm.width);
    out->blackBoxY = static_cast<int>(bm.rows);
    out->originX = slot->bitmap_left;
    out->originY = slot->bitmap_top;
    out->coverage.resize(static_cast<size_t>(bm.width) * bm.rows);
    // Rows are copied by the bitmap's pitch into tight rows of width bytes.
    for (unsigned y = 0; y < bm.rows; ++y)
      std::memcpy(&out->coverage[static_cast<size_t>(y) * bm.width], bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch,
                  bm.width);
  }
  return index != 0;
}

bool Font::GetAbc(uint32_t code, AbcWidth* out) {
  Glyph g;
  const bool found = GetGlyph(code, &g);
  // All of a glyph without ink is advance: a space with advance 6 gives a 0, b 0, c 6.
  if (g.coverage.empty()) {
    *out = AbcWidth{0, 0, g.cellIncX};
  } else {
    out->a = g.originX;
    out->b = static_cast<unsigned>(g.blackBoxX);
    // Advance 12, origin 1 and box 10 give c 1.
    out->c = g.cellIncX - g.originX - g.blackBoxX;
  }
  return found;
}

uint8_t GlyphLevel(uint8_t coverage, GlyphFormat format) {
  const int top = format == GlyphFormat::kGray2 ? 4 : format == GlyphFormat::kGray4 ? 16 : 64;
  // Rounded to nearest: coverage 255 in kGray8 gives 64, and 128 in kGray2 gives 2.
  return static_cast<uint8_t>((coverage * top + 127) / 255);
}

uint32_t Font::GetGlyphBitmap(uint32_t code, GlyphFormat format, Glyph* pGlyph, std::vector<uint8_t>* pOut) {
  // A missing glyph is still laid out, as the face's missing glyph.
  GetGlyph(code, pGlyph);
  if (pOut) pOut->clear();
  // *pGlyph is filled even when 0 is returned and pOut is left empty.
  if (format == GlyphFormat::kMetrics || pGlyph->coverage.empty()) return 0;
  const int w = pGlyph->blackBoxX;
  const int h = pGlyph->blackBoxY;
  const bool solid = format == GlyphFormat::kBitmap;
  // Solid rows round up to 32 bits and grey rows to 4 bytes: a 10-pixel row takes 4 bytes solid
  // and 12 grey.
  const size_t pitch = solid ? static_cast<size_t>((w + 31) / 32) * 4 : static_cast<size_t>((w + 3) & ~3);
  const uint32_t size = static_cast<uint32_t>(pitch * h);
  if (!pOut) return size;
  pOut->assign(size, 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = &pGlyph->coverage[static_cast<size_t>(y) * w];
    uint8_t* row = pOut->data() + pitch * y;
    for (int x = 0; x < w; ++x) {
      if (!solid)
        row[x] = GlyphLevel(src[x], format);
      else if (src[x] >= 128)
        row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    }
  }
  return size;
}

std::vector<std::string> ListFixedPitchJapaneseFaces() {
  std::vector<std::string> names;
  if (!FcInit()) return names;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_SPACING, nullptr);
  if (!pattern || !objects) {
    if (pattern) FcPatternDestroy(pattern);
    if (objects) FcObjectSetDestroy(objects);
    return names;
  }
  FcPatternAddString(pattern, FC_LANG, Fc("ja"));
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  std::set<std::string> seen;
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    int spacing = FC_PROPORTIONAL;
    // A face without a spacing value, or with proportional spacing, is skipped; dual and mono are
    // kept.
    if (FcPatternGetInteger(font, FC_SPACING, 0, &spacing) != FcResultMatch || spacing < FC_DUAL) continue;
    const FcChar8* chosen = ListedFamily(font);
    // Names beginning with '@' are left out.
    if (!chosen || chosen[0] == '@') continue;
    std::string sjis = Utf8ToSjis(reinterpret_cast<const char*>(chosen));
    // Duplicates are found by their Shift-JIS name, keeping the first; the list is sorted bytewise
    // after.
    if (seen.insert(sjis).second) names.push_back(std::move(sjis));
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  std::sort(names.begin(), names.end());
  return names;
}

std::string DrawnFaceName(std::string_view faceSjis) {
  // The same choice as Open at regular weight, named as ListFixedPitchJapaneseFaces names it.
  FcPattern* chosen = MatchFace(SjisToUtf8(faceSjis), kRegularWeight);
  if (!chosen) return {};
  const FcChar8* family = ListedFamily(chosen);
  std::string sjis = family ? Utf8ToSjis(reinterpret_cast<const char*>(family)) : std::string();
  FcPatternDestroy(chosen);
  return sjis;
}

}  // namespace plat
