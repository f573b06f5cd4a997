/*
 * Opens one FreeType face that fontconfig picks as a Japanese sans-serif, measures UTF-8 text with
 * it, and renders each distinct string once into a white texture whose alpha is the glyph
 * coverage. Without an open face, Measure gives 0 and Text gives null. Textures are cached by
 * string in a map and live until ForgetTextures.
 */
#include "platform/sdl/ui_font.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/text/font.h"

namespace plat {

namespace {

// Code points of a UTF-8 text; a malformed byte becomes U+FFFD.
std::vector<char32_t> Decode(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4; a
    // continuation byte or any other lead gives 0 and so U+FFFD.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // 0x7F >> len keeps the lead byte's payload bits, 0x1F for a 2-byte lead; C3 A9 gives 0x03 <<
    // 6 | 0x29 = 0xE9.
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      ok = ok && (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // On a bad continuation only the lead byte is skipped, so the next byte is read again as a
    // lead.
    i += ok ? len : 1;
  }
  return out;
}

// A sans-serif face with Japanese glyphs: without lang=ja fontconfig may answer
// with a Latin face.
std::string FindJapaneseFace(int* index) {
  std::string path;
  if (!FcInit()) return path;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match != nullptr) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
      path = reinterpret_cast<const char*>(file);
    }
    // FC_INDEX picks the face within a collection file; without it the first face is used.
    if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return path;
}

}  // namespace

struct UiFont::Impl {
  FT_Library library = nullptr;
  std::shared_ptr<const FontFile> file;  // shared with the engine's faces; outlives the face
  FT_Face face = nullptr;
  std::string path;
  int ascent = 0;
  int height = 0;
  struct Cached {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
  };
  std::map<std::string, Cached> textures;

  ~Impl() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }

  // Pen advance of one code point in pixels.
  int Advance(char32_t cp, bool render) {
    // Advances are 26.6 fixed point, so >> 6 gives whole pixels: 832 becomes 13. FT_LOAD_DEFAULT
    // suffices for measuring; FT_LOAD_RENDER also leaves the bitmap in face->glyph for Text. A
    // glyph that fails to load advances 0.
    FT_Int32 flags = render ? FT_LOAD_RENDER : FT_LOAD_DEFAULT;
    if (FT_Load_Char(face, cp, flags) != 0) return 0;
    return static_cast<int>(face->glyph->advance.x >> 6);
  }
};

UiFont::UiFont() : m_p(std::make_unique<Impl>()) {}

UiFont::~UiFont() = default;

bool UiFont::Open(int pixelSize) {
  if (m_p->face != nullptr) return true;
  int index = 0;
  std::string path = FindJapaneseFace(&index);
  if (path.empty()) return false;
  if (m_p->library == nullptr && FT_Init_FreeType(&m_p->library) != 0) {
    m_p->library = nullptr;
    return false;
  }
  // The face reads its bytes from this mapped file, which is why Impl keeps the file alongside the
  // face.
  m_p->file = MapFontFile(path);
  if (!m_p->file || FT_New_Memory_Face(m_p->library, m_p->file->data, static_cast<FT_Long>(m_p->file->size), index,
                                       &m_p->face) != 0) {
    m_p->face = nullptr;
    return false;
  }
  if (FT_Set_Pixel_Sizes(m_p->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    FT_Done_Face(m_p->face);
    m_p->face = nullptr;
    return false;
  }
  m_p->path = path;
  m_p->ascent = static_cast<int>(m_p->face->size->metrics.ascender >> 6);
  m_p->height = static_cast<int>(m_p->face->size->metrics.height >> 6);
  return true;
}

bool UiFont::IsOpen() const { return m_p->face != nullptr; }

const std::string& UiFont::FilePath() const { return m_p->path; }

int UiFont::LineHeight() const { return m_p->height; }

int UiFont::Measure(const std::string& utf8) {
  if (m_p->face == nullptr) return 0;
  int w = 0;
  for (char32_t cp : Decode(utf8)) w += m_p->Advance(cp, false);
  return w;
}

SDL_Texture* UiFont::Text(SDL_Renderer* renderer, const std::string& utf8, int* w, int* h) {
  if (m_p->face == nullptr || utf8.empty() || renderer == nullptr) return nullptr;
  auto it = m_p->textures.find(utf8);
  if (it == m_p->textures.end()) {
    Impl::Cached cached;
    // As wide as the measured advances and one line high, at least 1x1; pixels start white and
    // fully transparent.
    int width = std::max(1, Measure(utf8));
    int height = std::max(1, m_p->height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0x00FFFFFFu);
    int pen = 0;
    for (char32_t cp : Decode(utf8)) {
      int advance = m_p->Advance(cp, true);
      const FT_Bitmap& bm = m_p->face->glyph->bitmap;
      int left = pen + m_p->face->glyph->bitmap_left;
      // bitmap_top counts up from the baseline, so the glyph's top row sits at ascent minus it;
      // rows and columns outside the texture are cut off.
      int top = m_p->ascent - m_p->face->glyph->bitmap_top;
      // Only 8-bit gray bitmaps with a top-down pitch are copied; any other glyph leaves its cell
      // transparent but still moves the pen.
      if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.pitch > 0) {
        for (unsigned row = 0; row < bm.rows; ++row) {
          int y = top + static_cast<int>(row);
          if (y < 0 || y >= height) continue;
          for (unsigned col = 0; col < bm.width; ++col) {
            int x = left + static_cast<int>(col);
            if (x < 0 || x >= width) continue;
            uint32_t a = bm.buffer[static_cast<size_t>(row) * bm.pitch + col];
            pixels[static_cast<size_t>(y) * width + x] = (a << 24) | 0x00FFFFFFu;
          }
        }
      }
      pen += advance;
    }
    cached.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, width, height);
    // A failed texture is still cached, as null with its size, so the string is not rendered again
    // and Text keeps returning null for it.
    if (cached.texture != nullptr) {
      SDL_UpdateTexture(cached.texture, nullptr, pixels.data(), width * 4);
      SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
    }
    cached.w = width;
    cached.h = height;
    it = m_p->textures.emplace(utf8, cached).first;
  }
  if (w != nullptr) *w = it->second.w;
  if (h != nullptr) *h = it->second.h;
  return it->second.texture;
}

void UiFont::ForgetTextures() {
  for (auto& [text, cached] : m_p->textures) {
    if (cached.texture != nullptr) SDL_DestroyTexture(cached.texture);
  }
  m_p->textures.clear();
}

}  // namespace plat
