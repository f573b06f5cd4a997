// Sprite records made in memory for the drawing tests, on the real screens:
// blocks from std::calloc as the loader makes them, the scene's sprite list,
// the alpha table, and whole-screen snapshots so a stray write anywhere fails.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/app_base.h"
#include "graphics/picture/alpha_table.h"
#include "graphics/scene/scene_calls.h"
#include "graphics/scene/scene_state.h"
#include "graphics/scene/sprite.h"
#include "graphics/screen/virtual_screen.h"
#include "tests/support/headless_fixture.h"

namespace sprite_test {

constexpr size_t kScreenBytes = size_t{kVsWidth} * kVsHeight * 4;

inline uint8_t* Px(uint8_t* bits, int x, int y) { return bits + (size_t{kVsWidth} * y + x) * 4; }
inline const uint8_t* Px(const uint8_t* bits, int x, int y) { return bits + (size_t{kVsWidth} * y + x) * 4; }
inline uint8_t* Px(VirtualScreen* s, int x, int y) { return Px(s->m_pBits, x, y); }

// Bytes that vary everywhere, with the edge values 0 and 255 often (a
// splitmix64 stream: cheap enough for whole screens on every case).
inline void Pattern(uint8_t* bytes, size_t n, uint32_t seed) {
  uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
  for (size_t i = 0; i < n; i += 8) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    for (size_t k = 0; k < 8 && i + k < n; ++k) {
      const uint8_t v = static_cast<uint8_t>(z >> (8 * k));
      bytes[i + k] = v < 16 ? 0 : v >= 240 ? 255 : v;
    }
  }
}
inline void Pattern(VirtualScreen* s, uint32_t seed) { Pattern(s->m_pBits, kScreenBytes, seed); }

inline std::vector<uint8_t> Snapshot(const VirtualScreen* s) { return {s->m_pBits, s->m_pBits + kScreenBytes}; }
inline uint8_t* At(std::vector<uint8_t>& shot, int x, int y) { return Px(shot.data(), x, y); }

// The screen equals the model; else the first pixel that differs.
inline ::testing::AssertionResult SameScreen(const std::vector<uint8_t>& want, const VirtualScreen* s) {
  for (size_t i = 0; i < kScreenBytes; ++i) {
    if (want[i] == s->m_pBits[i]) continue;
    const size_t px = i / 4;
    return ::testing::AssertionFailure() << "pixel (" << px % kVsWidth << ", " << px / kVsWidth << ") byte " << i % 4
                                         << ": want " << int{want[i]} << ", got " << int{s->m_pBits[i]};
  }
  return ::testing::AssertionSuccess();
}

// The model of a drawing: `f`(destination pixel, column, row) for each pixel of
// the w x h rectangle at (x, y) that lies on the screen.
template <class F>
void ModelRect(std::vector<uint8_t>& shot, int x, int y, int w, int h, F f) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (x + i >= 0 && x + i < kVsWidth && y + j >= 0 && y + j < kVsHeight) f(At(shot, x + i, y + j), i, j);
}

// The plain alpha blend of the blits: d + ((s - d) * a >> 8).
inline uint8_t Lerp(int d, int s, int a) { return static_cast<uint8_t>(d + (((s - d) * a) >> 8)); }

// A zero-filled record with a pixel block of `bytesPerPixel` x w x rows.
template <class Record>
Record* MakeRecord(int format, int w, int rows, int bytesPerPixel, uint32_t seed) {
  auto* r = static_cast<Record*>(std::calloc(1, sizeof(Record)));
  r->m_nFormat = static_cast<int8_t>(format);
  r->m_nWidth = static_cast<int16_t>(w);
  r->m_nHeight = static_cast<int16_t>(rows);
  r->m_nPixelBytes = size_t{1} * w * rows * bytesPerPixel;
  r->m_pPixels = static_cast<uint8_t*>(std::calloc(r->m_nPixelBytes, 1));
  Pattern(r->m_pPixels, r->m_nPixelBytes, seed);
  std::strcpy(r->m_szName, "pic");
  return r;
}

inline RGBQUAD* MakePalette(uint32_t seed) {
  auto* p = static_cast<RGBQUAD*>(std::calloc(256, sizeof(RGBQUAD)));
  Pattern(reinterpret_cast<uint8_t*>(p), 256 * sizeof(RGBQUAD), seed);
  return p;
}

inline void FreeRecord(CSprite* s) {
  FreeSpritePictures(s);
  std::free(s);
}
inline void FreeRecord(CButton* b) {
  FreeSpritePictures(b);
  std::free(b);
}

// The screens, the alpha table, an empty sprite list and quiet calls upward.
class SpriteDrawTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    m_nOldMmx = g_App.m_bUseMmx;
    g_App.m_bUseMmx = 0;
    VsCreateAll(nullptr);
    m_Table.assign(256 * 256, 0);
    for (int a = 0; a < 256; ++a) g_apAlphaTable[a] = &m_Table[a * 256];
    BuildAlphaTable();
    g_SceneCalls = CSceneCalls{};
    SetSceneState(&m_State);
    SetList({});
  }
  void TearDown() override {
    SetList({});
    for (CSprite* s : m_Owned) FreeRecord(s);
    SetSceneState(nullptr);
    g_SceneCalls = CSceneCalls{};
    for (uint8_t*& row : g_apAlphaTable) row = nullptr;
    VsReleaseAll();
    g_App.m_bUseMmx = m_nOldMmx;
    HeadlessTest::TearDown();
  }

  // The scene's sprite list, ended by -1 as the commands keep it.
  void SetList(std::vector<CSprite*> sprites) {
    m_List = sprites;
    m_List.push_back(reinterpret_cast<CSprite*>(intptr_t{-1}));
    g_ppSprite = sprites.empty() ? nullptr : m_List.data();
    g_nSpriteCount = static_cast<int>(sprites.size());
  }

  // A record the fixture frees.
  CSprite* Sprite(int format, int w, int rows, int bytesPerPixel, uint32_t seed) {
    CSprite* s = MakeRecord<CSprite>(format, w, rows, bytesPerPixel, seed);
    m_Owned.push_back(s);
    return s;
  }

  CSceneState m_State;
  std::vector<uint8_t> m_Table;
  std::vector<CSprite*> m_List;
  std::vector<CSprite*> m_Owned;
  int m_nOldMmx = 0;
};

}  // namespace sprite_test
