// The font service: faces found by fontconfig, rendered by FreeType, measured
// and drawn in the terms the engine's text code was written against (heights,
// metrics, ABC widths and glyph bitmaps as the Windows font calls give them).
// For the main thread only: faces share one FreeType library unguarded.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct FontMetrics {
  int height = 0;  // cell height: ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;  // cell height - character height
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int weight = 0;
};

struct AbcWidth {
  int a = 0;       // pen to the black box
  unsigned b = 0;  // the black box
  int c = 0;       // black box to the next pen position
};

// Glyph bitmap formats, numbered as the callers' glyph-outline requests.
enum class GlyphFormat : uint32_t {
  kMetrics = 0,
  kBitmap = 1,  // solid: one bit per pixel, rows padded to 32 bits
  kGray2 = 4,   // levels 0..4
  kGray4 = 5,   // levels 0..16
  kGray8 = 6,   // levels 0..64
};

struct Glyph {
  int blackBoxX = 0;  // at least 1 x 1, as an empty glyph reports it
  int blackBoxY = 0;
  int originX = 0;  // black box's top-left from the pen, y up from the baseline
  int originY = 0;
  int cellIncX = 0;
  // blackBoxX x blackBoxY coverage bytes 0..255, top row first (empty for a
  // glyph without ink).
  std::vector<uint8_t> coverage;
};

// A font file's bytes, mapped once for every face opened from it (a face
// mapping the file itself would hold its own copy of the pages it reads);
// unmapped with the last holder.
struct FontFile {
  const uint8_t* data = nullptr;
  size_t size = 0;
  FontFile() = default;
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;
  ~FontFile();
};
// Null when the file cannot be read.
std::shared_ptr<const FontFile> MapFontFile(const std::string& path);

class Font {
 public:
  // faceSjis: the face name as the engine knows it, Shift-JIS. height > 0 is
  // the cell height, < 0 the character height, 0 a default; weight 700 and up
  // is bold, synthesised when the face has none. nullptr when no face with
  // Japanese glyphs is installed at all.
  static std::unique_ptr<Font> Open(std::string_view faceSjis, int height, int weight);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const FontMetrics& Metrics() const { return m_Metrics; }
  const std::string& FilePath() const { return m_sPath; }
  // Shift-JIS code: one byte, or lead byte * 256 + trail byte. False for a
  // code with no character (the glyph is then the face's missing glyph).
  bool GetGlyph(uint32_t code, Glyph* out);
  bool GetAbc(uint32_t code, AbcWidth* out);
  // The bitmap of one format as the glyph-outline call lays it out (rows of
  // 32-bit multiples, top row first); its size in bytes. pOut may be null to
  // ask for the size. Fills *pGlyph's box; 0 for a glyph without ink.
  uint32_t GetGlyphBitmap(uint32_t code, GlyphFormat format, Glyph* pGlyph, std::vector<uint8_t>* pOut);

 private:
  Font();
  struct Impl;
  std::unique_ptr<Impl> m_p;
  FontMetrics m_Metrics;
  std::string m_sPath;
};

// Coverage 0..255 to the levels of a grey format.
uint8_t GlyphLevel(uint8_t coverage, GlyphFormat format);

// Installed Japanese faces of fixed pitch (monospaced or dual width), each
// named once, Shift-JIS, with their Japanese name where they have one.
std::vector<std::string> ListFixedPitchJapaneseFaces();
// The face text asked for in `faceSjis` is drawn in, named as that list
// names it: the face itself when installed, else its stand-in. Empty when no
// Japanese face is installed.
std::string DrawnFaceName(std::string_view faceSjis);

}  // namespace plat
