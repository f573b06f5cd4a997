/*
 * Checks the images built into the program as resources. The particle pictures must be whole BMP
 * files whose pixel codes, read by a small reader in this test, give each animation frame at least
 * one non-transparent pixel. The two icon bitmaps must be bare 8-bit DIBs with a grey palette, ink
 * inside and a blank border. FindProgramResource must match type and name regardless of case and
 * return null data and zero size on a miss.
 */
#include "frame/program_resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Little-endian reads, matching the byte order of the BMP fields; the top byte is widened to
// uint32_t before the shift so that it never shifts into the sign bit of int.
uint32_t Read32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The alpha of each pixel as the channel code gives it; empty when the code
// does not make exactly `pixels` pixels with the last code at the end.
std::vector<uint8_t> ChannelAlphas(const uint8_t* code, size_t size, size_t pixels) {
  std::vector<uint8_t> alpha;
  size_t bytes = 0, i = 0;
  while (bytes < pixels * 3) {
    if (size - i < 2) return {};
    // The codes 0x00 and 0xFF take a count n from the next byte, and 0xFF also skips the n bytes
    // that follow; any other code uses two bytes for one channel byte. Each third channel byte
    // completes a pixel, whose alpha is 255 for 0xFF and otherwise the code, so {0x00, 3} gives
    // one pixel of alpha 0.
    const uint8_t c = code[i], n = c == 0x00 || c == 0xFF ? code[i + 1] : 1;
    if (c == 0xFF && size - i - 2 < n) return {};
    i += 2 + (c == 0xFF ? n : 0);
    for (int k = 0; k < n; ++k)
      if (++bytes % 3 == 0) alpha.push_back(c == 0xFF ? 255 : c);
  }
  // A run that overshoots the pixel count, or code bytes left over, gives an empty result.
  if (i != size || bytes != pixels * 3) return {};
  return alpha;
}

struct Particle {
  const char* name;
  int width, height, frames;
};

TEST(ProgramResourcesTest, ParticlePicturesAreWholeAbmFilesWithEveryFrameVisible) {
  const Particle kParticles[] = {
      {"SNOW01", 16, 16, 1}, {"SNOW02", 24, 24, 1},  {"RAIN01", 16, 64, 1},
      {"RAIN02", 24, 128, 1}, {"HANA01", 16, 256, 16}, {"HANA02", 24, 384, 16},
  };
  for (const Particle& p : kParticles) {
    SCOPED_TRACE(p.name);
    const ProgramResource r = FindProgramResource("IMG", p.name);
    ASSERT_NE(r.data, nullptr);
    ASSERT_GT(r.size, 54u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data), 2), "BM");
    EXPECT_EQ(Read32(r.data + 2), r.size);
    EXPECT_EQ(int32_t(Read32(r.data + 18)), p.width);
    EXPECT_EQ(std::abs(int32_t(Read32(r.data + 22))), p.height);
    EXPECT_EQ(r.data[28], 32);  // the format: true colour with alpha
    const uint32_t offBits = Read32(r.data + 10);
    ASSERT_LT(offBits, r.size);
    const std::vector<uint8_t> alpha =
        ChannelAlphas(r.data + offBits, r.size - offBits, size_t(p.width) * size_t(p.height));
    ASSERT_FALSE(alpha.empty());
    // Frames are equal consecutive runs of pixels: HANA01's 16×256 pixels give 16 frames of 256.
    const size_t framePixels = alpha.size() / size_t(p.frames);
    for (int f = 0; f < p.frames; ++f) {
      bool visible = false;
      for (size_t i = 0; i < framePixels; ++i) visible |= alpha[size_t(f) * framePixels + i] != 0;
      EXPECT_TRUE(visible) << "frame " << f;
    }
  }
}

TEST(ProgramResourcesTest, IconBitmapsAreBottomUpGreyCoverageDibs) {
  // No file header: a 40-byte info header comes first, then 256 four-byte palette entries, so the
  // rows start at byte 1064.
  constexpr size_t kTable = 40, kRows = kTable + 256 * 4, kSide = 88;
  std::vector<uint8_t> previous;
  for (const char* name : {"FONT00", "FONT01"}) {
    SCOPED_TRACE(name);
    const ProgramResource r = FindProgramResource("BITMAP", name);
    ASSERT_NE(r.data, nullptr);
    ASSERT_EQ(r.size, kRows + kSide * kSide);  // 88 bytes a row need no padding
    EXPECT_EQ(Read32(r.data), 40u);
    EXPECT_EQ(int32_t(Read32(r.data + 4)), 88);
    EXPECT_EQ(int32_t(Read32(r.data + 8)), 88);
    EXPECT_EQ(Read16(r.data + 12), 1);
    EXPECT_EQ(Read16(r.data + 14), 8);
    EXPECT_EQ(Read32(r.data + 16), 0u);  // not compressed
    for (int i = 0; i < 256; ++i) {
      const uint8_t* e = r.data + kTable + 4 * i;
      EXPECT_TRUE(e[0] == i && e[1] == i && e[2] == i) << "entry " << i;
    }
    // Ink inside, a clear frame around it so that icons set in a line of
    // text do not touch their neighbours.
    const std::vector<uint8_t> rows(r.data + kRows, r.data + r.size);
    size_t ink = 0, edge = 0;
    for (size_t y = 0; y < kSide; ++y) {
      for (size_t x = 0; x < kSide; ++x) {
        ink += rows[y * kSide + x] == 255;
        if (x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1) edge += rows[y * kSide + x];
      }
    }
    // More than 484 of the 7744 pixels must be full ink (255), and every border pixel must be 0.
    EXPECT_GT(ink, kSide * kSide / 16);
    EXPECT_EQ(edge, 0u);
    // The first icon is compared with an empty vector, so in effect only the second is checked
    // against the first.
    EXPECT_NE(rows, previous);
    previous = rows;
  }
}

TEST(ProgramResourcesTest, LookupIgnoresCaseAndMissesGiveNothing) {
  const ProgramResource upper = FindProgramResource("IMG", "HANA02");
  const ProgramResource mixed = FindProgramResource("img", "hAnA02");
  EXPECT_EQ(mixed.data, upper.data);
  EXPECT_EQ(mixed.size, upper.size);
  EXPECT_NE(FindProgramResource("Bitmap", "font01").data, nullptr);

  struct Miss {
    const char* type;
    const char* name;
  };
  // The misses cover a prefix, a longer name, a name under the wrong type, and an empty or null
  // type or name.
  const Miss kMisses[] = {
      {"IMG", "SNOW03"}, {"IMG", "SNOW0"},    {"IMG", "SNOW011"}, {"BITMAP", "SNOW01"},
      {"IMG", "FONT00"}, {"IMG", ""},         {"", "SNOW01"},     {nullptr, "SNOW01"},
      {"IMG", nullptr},
  };
  for (const Miss& m : kMisses) {
    const ProgramResource r = FindProgramResource(m.type, m.name);
    EXPECT_EQ(r.data, nullptr) << (m.type ? m.type : "null") << " " << (m.name ? m.name : "null");
    EXPECT_EQ(r.size, 0u);
  }
}

}  // namespace
