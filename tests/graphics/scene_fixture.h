// The scene's screens and records for the composition and effect tests: four
// fresh screens, six sprites and three wait buttons in the scene's lists, a
// scene state and empty calls of the test's own, the plain blend path; and a
// model of pictures to compare whole screens with.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "graphics/scene/scene_calls.h"
#include "graphics/scene/scene_compose.h"
#include "graphics/scene/scene_state.h"
#include "graphics/scene/sprite.h"
#include "graphics/screen/virtual_screen.h"
#include "tests/support/headless_fixture.h"

inline constexpr size_t kScreenBytes = size_t{kVsWidth} * kVsHeight * 4;

struct Colour {
  uint8_t b, g, r, a;
};

using Picture = std::vector<uint8_t>;

inline Picture Snapshot(const VirtualScreen* s) { return {s->m_pBits, s->m_pBits + kScreenBytes}; }

// Distinct bytes everywhere, each one the pattern's laid over by a key of
// the seed: pictures of seeds whose four bytes XOR to different values (any
// two below 256) differ in every byte.
inline void FillPattern(VirtualScreen* s, uint32_t seed) {
  const auto key = static_cast<uint8_t>((seed ^ seed >> 8 ^ seed >> 16 ^ seed >> 24) * 0x9Du);
  for (size_t i = 0; i < kScreenBytes; ++i) s->m_pBits[i] = static_cast<uint8_t>((i * 2654435761u) >> 13) ^ key;
}

// Base, scene, clean and front each with a pattern of its own (seeds 1 to 4).
inline void FillScreenPatterns() {
  FillPattern(g_pVsBase, 1);
  FillPattern(g_pVsScene, 2);
  FillPattern(g_pVsClean, 3);
  FillPattern(g_pVsFront, 4);
}

// Empty when equal, else where and how the first pixel differs.
inline std::string Difference(const Picture& got, const Picture& want) {
  for (size_t i = 0; i < kScreenBytes; i += 4) {
    if (std::memcmp(&got[i], &want[i], 4) == 0) continue;
    char text[96];
    std::snprintf(text, sizeof text, "(%zu,%zu): got %02x%02x%02x%02x want %02x%02x%02x%02x", i / 4 % kVsWidth,
                  i / 4 / kVsWidth, got[i], got[i + 1], got[i + 2], got[i + 3], want[i], want[i + 1], want[i + 2],
                  want[i + 3]);
    return text;
  }
  return "";
}

inline Picture Filled(Colour c) {
  Picture p(kScreenBytes);
  for (size_t i = 0; i < kScreenBytes; i += 4) std::memcpy(&p[i], &c, 4);
  return p;
}

// The plain alpha blend of a rectangle of one colour: B, G, R move by a/256,
// the alpha becomes a. Cut to the picture.
inline void BlendRect(Picture& p, int x, int y, int w, int h, Colour c) {
  for (int row = std::max(y, 0); row < std::min(y + h, kVsHeight); ++row)
    for (int col = std::max(x, 0); col < std::min(x + w, kVsWidth); ++col) {
      uint8_t* d = &p[(size_t{kVsWidth} * row + col) * 4];
      const uint8_t s[3] = {c.b, c.g, c.r};
      for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(d[k] + (((s[k] - d[k]) * c.a) >> 8));
      d[3] = c.a;
    }
}

// Format-32 pictures of one colour per cel; blocks from calloc, as the loader makes them.
inline void SetPicture(CSpriteHead& s, const char* name, int x, int y, int w, int celHeight, std::vector<Colour> cels) {
  std::strcpy(s.m_szName, name);
  s.m_nX = static_cast<int16_t>(x);
  s.m_nY = static_cast<int16_t>(y);
  s.m_nWidth = static_cast<int16_t>(w);
  s.m_nHeight = static_cast<int16_t>(celHeight * cels.size());
  s.m_nLastCel = static_cast<int8_t>(cels.size() - 1);
  s.m_nFormat = 32;
  s.m_nPixelBytes = size_t{4} * w * s.m_nHeight;
  s.m_pPixels = static_cast<uint8_t*>(std::calloc(s.m_nPixelBytes, 1));
  for (size_t i = 0; i < s.m_nPixelBytes; i += 4) std::memcpy(s.m_pPixels + i, &cels[i / 4 / w / celHeight], 4);
}

class SceneTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    m_nOldMmx = g_App.m_bUseMmx;
    g_App.m_bUseMmx = 0;
    VsCreateAll(nullptr);
    ASSERT_NE(g_pVsScene, nullptr);
    SetSceneState(&m_State);
    g_SceneCalls = CSceneCalls{};
    for (auto& s : m_Sprites) s = std::make_unique<CSprite>();
    for (auto& b : m_Buttons) b = std::make_unique<CButton>();
    for (size_t i = 0; i < m_Sprites.size(); ++i) m_apSprite[i] = m_Sprites[i].get();
    for (size_t i = 0; i < m_Buttons.size(); ++i) m_apButton[i] = m_Buttons[i].get();
    g_ppSprite = m_apSprite;
    g_nSpriteCount = static_cast<int>(m_Sprites.size());
    g_ppButton = m_apButton;
    g_nButtonCount = static_cast<int>(m_Buttons.size());
    g_dwFillColor = 0;
  }
  void TearDown() override {
    for (auto& s : m_Sprites) FreeSpritePictures(s.get());
    for (auto& b : m_Buttons) FreeSpritePictures(static_cast<CSpriteHead*>(b.get()));
    g_ppSprite = nullptr;
    g_nSpriteCount = 0;
    g_ppButton = nullptr;
    g_nButtonCount = 0;
    g_dwFillColor = 0;
    g_SceneCalls = CSceneCalls{};
    SetSceneState(nullptr);
    VsReleaseAll();
    g_App.m_bUseMmx = m_nOldMmx;
    HeadlessTest::TearDown();
  }
  CSprite& Sprite(int i) { return *m_Sprites[i]; }
  CButton& Button(int i) { return *m_Buttons[i]; }

  CSceneState m_State;
  std::vector<std::unique_ptr<CSprite>> m_Sprites = std::vector<std::unique_ptr<CSprite>>(6);
  std::vector<std::unique_ptr<CButton>> m_Buttons = std::vector<std::unique_ptr<CButton>>(3);
  CSprite* m_apSprite[6] = {};
  CButton* m_apButton[3] = {};
  int m_nOldMmx = 0;
};
