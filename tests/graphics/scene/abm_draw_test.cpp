// The animated kinds: which frame each draw shows and how the sequences step
// (wrapping, the random hold, the voice), and their blend modes against the
// per-pixel formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "graphics/scene/scene_compose.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/scene/voice_sync.h"
#include "tests/graphics/sprite_fixture.h"

namespace {

using namespace sprite_test;

struct Seq {
  int mode;
  std::vector<int> frames;
};

// The table as files carry it: {u8, u8 mode, u16 k, k x u16} per sequence.
uint8_t* MakeSeqTable(const std::vector<Seq>& seqs, uint32_t* size) {
  std::vector<uint8_t> t;
  auto u16 = [&](int v) {
    t.push_back(static_cast<uint8_t>(v));
    t.push_back(static_cast<uint8_t>(v >> 8));
  };
  for (const Seq& s : seqs) {
    t.push_back(0xEE);
    t.push_back(static_cast<uint8_t>(s.mode));
    u16(static_cast<int>(s.frames.size()));
    for (int f : s.frames) u16(f);
  }
  *size = static_cast<uint32_t>(t.size());
  auto* block = static_cast<uint8_t*>(std::calloc(t.size(), 1));
  std::memcpy(block, t.data(), t.size());
  return block;
}

class AbmDrawTest : public SpriteDrawTest {
 protected:
  void TearDown() override {
    g_VoiceSync = VoiceSync{};
    SpriteDrawTest::TearDown();
  }

  // Kinds 1 and 3: `frames` frames of w x h stacked.
  CSprite* Stacked(int kind, int w, int h, int frames, const std::vector<Seq>& seqs, uint32_t seed) {
    CSprite* s = Sprite(kind, w, h * frames, 4, seed);
    s->m_nHeight = static_cast<int16_t>(h);
    s->m_nFrames = static_cast<uint16_t>(frames);
    s->m_nSeqCount = static_cast<uint16_t>(seqs.size());
    s->m_pSeqTable = MakeSeqTable(seqs, &s->m_nSeqTableSize);
    return s;
  }

  // Kind 2 with two layers: layer 0 (6 x 4 at 0, 0) plays sequence 0 over
  // frame 0; layer 1 (3 x 2 at 2, 1) plays sequence 1 over frames 1 and 2, its
  // rest picture (entry 3) showing for frame 0.
  CSprite* Layered(const Seq& base, const Seq& mouth, uint32_t seed) {
    CSprite* s = Sprite(2, 6, 4, 4, seed);
    s->m_nFrames = 3;
    s->m_nSeqCount = 2;
    s->m_pSeqTable = MakeSeqTable({base, mouth}, &s->m_nSeqTableSize);
    s->m_ppLayers = static_cast<AbmLayerState*>(std::calloc(2, sizeof(AbmLayerState)));
    s->m_ppLayers[0] = AbmLayerState{1, 0, 1, 0, 0, 0, 6, 4};
    s->m_ppLayers[1] = AbmLayerState{3, 0, mouth.mode == 2 ? 0u : 1u, 0, 2, 1, 3, -2};  // |h| is used
    s->m_ppFrames = static_cast<AbmPicture*>(std::calloc(4, sizeof(AbmPicture)));
    const int sizes[4][2] = {{6, 4}, {3, 2}, {3, 2}, {3, 2}};
    for (int i = 0; i < 4; ++i) {
      AbmPicture& p = s->m_ppFrames[i];
      p.m_nW = sizes[i][0];
      p.m_nH = sizes[i][1];
      p.m_pPixels = static_cast<uint8_t*>(std::calloc(size_t{4} * p.m_nW * p.m_nH, 1));
      Pattern(p.m_pPixels, size_t{4} * p.m_nW * p.m_nH, seed + 1 + i);
    }
    return s;
  }

  // Every picture one grey (20 + 30 * index) and opaque; layer 0 clear, so
  // a pixel of layer 1 tells which picture it shows.
  static void MarkPictures(CSprite* s) {
    for (int i = 0; i < 4; ++i) {
      AbmPicture& p = s->m_ppFrames[i];
      for (int k = 0; k < p.m_nW * p.m_nH; ++k) {
        std::memset(p.m_pPixels + 4 * k, 20 + 30 * i, 3);
        p.m_pPixels[4 * k + 3] = i == 0 ? 0 : 255;
      }
    }
  }
  // The picture layer 1 of a marked record shows after one draw at (0, 0); -1
  // for none.
  int DrawAndSeeMouth(CSprite* s) {
    VsClear(g_pVsFront, 0);
    DrawAbmKind2(s, 0, 0, g_pVsFront, 255);
    const uint8_t v = Px(g_pVsFront, 2, 1)[0];
    for (int i = 0; i < 4; ++i)
      if (v == Lerp(0, 20 + 30 * i, 255)) return i;
    return -1;
  }
};

// The 32-bit blend modes per pixel (plain path).
void Blend32(uint8_t* d, const uint8_t* s, int blend, int opacity) {
  const int a = s[3];
  switch (blend) {
    case 1:
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::min(255, d[c] + s[c]));
      return;
    case 2:
    case 3:
      for (int c = 0; c < 3; ++c) d[c] = Lerp(d[c], blend == 2 ? 0 : 255, a);
      return;
    default: {
      const int k = opacity >= 255 ? a : (a * opacity) >> 8;
      for (int c = 0; c < 3; ++c) d[c] = Lerp(d[c], s[c], k);
      d[3] = static_cast<uint8_t>(k);
    }
  }
}

constexpr int kPlaces[][2] = {{30, 40}, {-3, -2}, {1020, 597}};

// Kinds 1 and 3 play the current sequence one entry a draw and wrap after
// its last; a sequence of one entry shows that frame every time.
TEST_F(AbmDrawTest, StackedKindsStepAndWrap) {
  for (int kind : {1, 3}) {
    CSprite* s = Stacked(kind, 4, 3, 3, {{0, {0}}, {0, {2, 0, 1}}}, 40 + kind);
    s->m_nSeq = 1;
    const int shows[] = {2, 0, 1, 2, 0, 1, 2};
    for (int draw = 0; draw < 7; ++draw) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " draw " << draw);
      Pattern(g_pVsFront, draw);
      std::vector<uint8_t> want = Snapshot(g_pVsFront);
      const uint8_t* frame = s->m_pPixels + shows[draw] * 4 * 3 * 4;
      const uint8_t* key = s->m_pPixels;
      ModelRect(want, 8, 9, 4, 3, [&](uint8_t* d, int i, int j) {
        const uint8_t* f = frame + (j * 4 + i) * 4;
        if (kind == 3) return Blend32(d, f, 0, 255);
        const uint8_t* k = key + (j * 4 + i) * 4;  // frame over the key frame, stored as drawn
        for (int c = 0; c < 3; ++c) d[c] = Lerp(k[c], f[c], f[3]);
        d[3] = f[3];
      });
      if (kind == 1) {
        DrawAbmKind1(s, 8, 9, g_pVsFront);
      } else {
        DrawAbmKind3(s, 8, 9, g_pVsFront, 255);
      }
      EXPECT_TRUE(SameScreen(want, g_pVsFront));
      EXPECT_EQ(s->m_nSeqPos, (draw + 1) % 3);
    }
    s->m_nSeq = 0;
    s->m_nSeqPos = 0;
    for (int draw = 0; draw < 3; ++draw) {
      DrawSprite(s, 0, 0, g_pVsFront, 0, 0, 255, 0, 0);
      EXPECT_EQ(s->m_nSeqPos, 0);
    }
  }
}

// Kind 3 by blend mode, at every edge.
TEST_F(AbmDrawTest, KindThreeBlendModes) {
  CSprite* s = Stacked(3, 5, 4, 2, {{0, {1}}}, 50);
  for (int blend : {0, 1, 2, 3, 6})
    for (int alpha : {255, 90})
      for (const auto& p : kPlaces) {
        SCOPED_TRACE(testing::Message() << "blend " << blend << " alpha " << alpha << " at " << p[0] << "," << p[1]);
        s->m_nBlend = static_cast<uint8_t>(blend);
        Pattern(g_pVsFront, blend * 3 + alpha);
        std::vector<uint8_t> want = Snapshot(g_pVsFront);
        ModelRect(want, p[0], p[1], 5, 4,
                  [&](uint8_t* d, int i, int j) { Blend32(d, s->m_pPixels + (5 * 4 + j * 5 + i) * 4, blend, alpha); });
        DrawAbmKind3(s, p[0], p[1], g_pVsFront, alpha);
        EXPECT_TRUE(SameScreen(want, g_pVsFront));
      }
}

// Kind 1: added over its key frame (BlendAddLerp), silhouettes by the key
// frame's alpha, else the frame mixed over its key frame; the alpha argument
// is not used. Cuts at the edges shift both frames alike.
TEST_F(AbmDrawTest, KindOneBlendModes) {
  CSprite* s = Stacked(1, 6, 3, 3, {{0, {2}}}, 51);
  const uint8_t* frame = s->m_pPixels + 2 * 6 * 3 * 4;
  const uint8_t* key = s->m_pPixels;
  for (int mmx : {0, 1})
    for (int blend : {0, 1, 2, 3, 4})
      for (const auto& p : kPlaces) {
        if (mmx && blend != 1) continue;  // only the additive blend is exact on both paths
        SCOPED_TRACE(testing::Message() << "mmx " << mmx << " blend " << blend << " at " << p[0] << "," << p[1]);
        g_App.m_bUseMmx = mmx;
        s->m_nBlend = static_cast<uint8_t>(blend);
        Pattern(g_pVsFront, blend + 60);
        std::vector<uint8_t> want = Snapshot(g_pVsFront);
        ModelRect(want, p[0], p[1], 6, 3, [&](uint8_t* d, int i, int j) {
          const uint8_t* f = frame + (j * 6 + i) * 4;
          const uint8_t* k = key + (j * 6 + i) * 4;
          switch (blend) {
            case 1:
              for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::min(255, d[c] + Lerp(k[c], f[c], f[3])));
              d[3] = f[3];
              return;
            case 2:
            case 3:
              for (int c = 0; c < 3; ++c) d[c] = Lerp(d[c], blend == 2 ? 0 : 255, k[3]);
              return;
            default:
              for (int c = 0; c < 3; ++c) d[c] = Lerp(k[c], f[c], f[3]);
              d[3] = f[3];
          }
        });
        DrawAbmKind1(s, p[0], p[1], g_pVsFront);
        EXPECT_TRUE(SameScreen(want, g_pVsFront));
      }
}

// The background of kind 1 is cleared to black unless it covers the picture;
// the additive one always.
TEST_F(AbmDrawTest, KindOneBackgroundClearing) {
  CSprite* s = Stacked(1, 8, 6, 1, {{0, {0}}}, 52);
  SetList({s});
  for (int blend : {0, 1}) {
    s->m_nBlend = static_cast<uint8_t>(blend);
    Pattern(g_pVsFront, 70);
    DrawSprite(s, 100, 100, g_pVsFront, 0, 0, 255, 0, 0);
    EXPECT_EQ(Px(g_pVsFront, 0, 0)[0] | Px(g_pVsFront, 1023, 599)[2], 0) << blend;
  }
  CSprite* full = Stacked(1, kVsWidth, kVsHeight, 1, {{0, {0}}}, 53);
  SetList({full});
  for (int blend : {0, 1}) {
    full->m_nBlend = static_cast<uint8_t>(blend);
    Pattern(g_pVsFront, 71);
    std::vector<uint8_t> want = blend ? std::vector<uint8_t>(kScreenBytes, 0) : Snapshot(g_pVsFront);
    ModelRect(want, 0, 0, kVsWidth, kVsHeight, [&](uint8_t* d, int i, int j) {
      const uint8_t* f = full->m_pPixels + (size_t{1} * j * kVsWidth + i) * 4;
      if (blend) {
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::min(255, d[c] + Lerp(f[c], f[c], f[3])));
        d[3] = f[3];
      } else {
        for (int c = 0; c < 3; ++c) d[c] = Lerp(f[c], f[c], f[3]);
        d[3] = f[3];
      }
    });
    DrawSprite(full, 0, 0, g_pVsFront, 0, 0, 255, 0, 0);
    EXPECT_TRUE(SameScreen(want, g_pVsFront)) << blend;
  }
}

// A frame outside the block draws nothing and reads nothing outside; a
// sequence that is not there (no table, an empty table, a missing or empty
// sequence, a record cut short) shows frame 0 and does not step.
TEST_F(AbmDrawTest, StackedKindsSurviveBadTables) {
  CSprite* s = Stacked(3, 4, 4, 2, {{0, {5, 1}}, {0, {}}}, 54);
  Pattern(g_pVsFront, 72);
  const std::vector<uint8_t> before = Snapshot(g_pVsFront);
  DrawAbmKind3(s, 0, 0, g_pVsFront, 255);  // frame 5 of 2: nothing, but the step happens
  EXPECT_TRUE(SameScreen(before, g_pVsFront));
  EXPECT_EQ(s->m_nSeqPos, 1);
  s->m_nSeqPos = 0;
  // What frame 0 drawn at (0, 0) gives, by kind.
  auto frameZero = [&](int kind) {
    std::vector<uint8_t> want = before;
    ModelRect(want, 0, 0, 4, 4, [&](uint8_t* d, int i, int j) {
      const uint8_t* f = s->m_pPixels + (j * 4 + i) * 4;
      if (kind == 3) return Blend32(d, f, 0, 255);
      for (int c = 0; c < 3; ++c) d[c] = Lerp(f[c], f[c], f[3]);
      d[3] = f[3];
    });
    return want;
  };
  auto drawBoth = [&](const char* what) {
    for (int kind : {3, 1}) {
      SCOPED_TRACE(testing::Message() << what << ", kind " << kind);
      Pattern(g_pVsFront, 72);
      if (kind == 3) {
        DrawAbmKind3(s, 0, 0, g_pVsFront, 255);
      } else {
        DrawAbmKind1(s, 0, 0, g_pVsFront);
      }
      EXPECT_TRUE(SameScreen(frameZero(kind), g_pVsFront));
      EXPECT_EQ(s->m_nSeqPos, 0);
    }
  };
  for (int seq : {1, 2, 300}) {  // empty, missing
    s->m_nSeq = static_cast<uint16_t>(seq);
    drawBoth(seq == 1 ? "empty sequence" : "missing sequence");
  }
  s->m_nSeq = 0;
  s->m_nSeqTableSize = 3;  // the table cut inside the first record
  drawBoth("cut record");
  s->m_nSeqCount = 0;  // an empty table
  drawBoth("empty table");
  std::free(s->m_pSeqTable);  // no table
  s->m_pSeqTable = nullptr;
  s->m_nSeqTableSize = 0;
  drawBoth("no table");
  s->m_nPixelBytes = 8;  // frame 0 is not all in the block
  Pattern(g_pVsFront, 72);
  DrawAbmKind3(s, 0, 0, g_pVsFront, 255);
  EXPECT_TRUE(SameScreen(before, g_pVsFront));
}

// Every layer of kind 2 follows the record's blend mode and the draw's alpha.
TEST_F(AbmDrawTest, LayeredBlendModes) {
  CSprite* s = Layered({0, {0}}, {0, {2}}, 80);
  for (int blend : {0, 1, 2, 3})
    for (int alpha : {255, 120})
      for (const auto& p : kPlaces) {
        SCOPED_TRACE(testing::Message() << "blend " << blend << " alpha " << alpha << " at " << p[0] << "," << p[1]);
        s->m_nBlend = static_cast<uint8_t>(blend);
        Pattern(g_pVsFront, blend * 5 + alpha);
        std::vector<uint8_t> want = Snapshot(g_pVsFront);
        ModelRect(want, p[0], p[1], 6, 4, [&](uint8_t* d, int i, int j) {
          Blend32(d, s->m_ppFrames[0].m_pPixels + (j * 6 + i) * 4, blend, alpha);
        });
        ModelRect(want, p[0] + 2, p[1] + 1, 3, 2, [&](uint8_t* d, int i, int j) {
          Blend32(d, s->m_ppFrames[2].m_pPixels + (j * 3 + i) * 4, blend, alpha);
        });
        DrawAbmKind2(s, p[0], p[1], g_pVsFront, alpha);
        EXPECT_TRUE(SameScreen(want, g_pVsFront));
      }
}

// A continuous layer plays its entries, frame 0 through the rest picture; an
// index beyond the frames draws nothing there; a layer not animated rests.
TEST_F(AbmDrawTest, LayeredContinuousPlay) {
  CSprite* s = Layered({0, {0}}, {0, {1, 0, 2, 9}}, 81);
  MarkPictures(s);
  for (int shows : {1, 3, 2, -1, 1, 3}) EXPECT_EQ(DrawAndSeeMouth(s), shows);
  s->m_ppLayers[1].m_bAnimate = 0;
  for (int draw = 0; draw < 4; ++draw) EXPECT_EQ(DrawAndSeeMouth(s), 3);
}

// The random hold of a mode-1 layer: frame 0 for 1 + (r mod 127) further
// draws, r the first draw after seeding with the time modulo 32767, so 2 to
// 128 draws in all; then one entry a draw until frame 0 comes round again.
TEST_F(AbmDrawTest, LayeredHoldRestsForTwoToOneHundredTwentyEightDraws) {
  // The C library's generator, written out.
  auto hold = [](uint32_t now) {
    const uint32_t seed = (now % 32767) * 214013u + 2531011u;
    return 1 + static_cast<int>((seed >> 16) & 0x7FFF) % 127;
  };
  uint32_t shortest = 0, longest = 0;
  for (uint32_t t = 1; t < 32767 && (!shortest || !longest); ++t) {
    if (!shortest && hold(t) == 1) shortest = t;
    if (!longest && hold(t) == 127) longest = t;
  }
  ASSERT_TRUE(shortest && longest);
  for (uint32_t now : {shortest, longest, uint32_t{40000}}) {
    SCOPED_TRACE(now);
    Platform().SetNow(now);
    CSprite* s = Layered({0, {0}}, {1, {0, 1, 2}}, 82);
    MarkPictures(s);
    const int rests = hold(now) + 1;
    for (int round = 0; round < 2; ++round) {
      for (int draw = 0; draw < rests; ++draw) ASSERT_EQ(DrawAndSeeMouth(s), 3) << draw;
      EXPECT_EQ(DrawAndSeeMouth(s), 1);
      EXPECT_EQ(DrawAndSeeMouth(s), 2);
    }
  }
  EXPECT_EQ(hold(shortest) + 1, 2);
  EXPECT_EQ(hold(longest) + 1, 128);
}

// Byte offsets of the pairs: 20 on, the word before them at 16.
std::vector<uint8_t> SyncData(uint32_t before, std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> d(16, 0xAB);
  auto put = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put(before);
  for (uint32_t w : words) put(w);
  return d;
}

TEST(VoiceSyncTest, RestsInsidePairsAndAfterTheLast) {
  constexpr uint32_t kEnd = 0xFFFFFFFFu;
  const std::vector<uint8_t> pairs = SyncData(999, {100, 200, 300, 400, kEnd, kEnd});
  const std::vector<uint8_t> none = SyncData(500, {kEnd, kEnd});
  std::vector<uint32_t> sixteen;
  for (uint32_t i = 0; i < 16; ++i) sixteen.insert(sixteen.end(), {i * 100 + 10, i * 100 + 20});
  std::vector<uint8_t> full = SyncData(0, {});
  for (uint32_t w : sixteen)
    for (int i = 0; i < 4; ++i) full.push_back(static_cast<uint8_t>(w >> (8 * i)));
  full.insert(full.end(), 8, 0xFF);  // an end pair past the sixteen is not looked at
  struct Case {
    const std::vector<uint8_t>* data;
    size_t size;
    uint32_t t;
    bool rests;
  };
  const Case cases[] = {
      {&pairs, pairs.size(), 50, false},
      {&pairs, pairs.size(), 100, false},
      {&pairs, pairs.size(), 150, true},
      {&pairs, pairs.size(), 200, false},
      {&pairs, pairs.size(), 250, false},
      {&pairs, pairs.size(), 399, true},
      {&pairs, pairs.size(), 400, false},
      {&pairs, pairs.size(), 401, true},
      {&pairs, pairs.size(), 90000, true},
      {&none, none.size(), 500, false},
      {&none, none.size(), 501, true},
      {&full, full.size(), 15, true},
      {&full, full.size(), 5000, false},
      {&pairs, 36, 401, false},
      {&pairs, 43, 401, false},
      {&pairs, 19, 150, false},
      {&pairs, 28, 150, true},
      {&pairs, 27, 150, false},
  };
  for (const Case& c : cases) {
    // Exactly the bytes the size gives, so a read past them is caught.
    std::vector<uint8_t> bytes(c.data->begin(), c.data->begin() + c.size);
    EXPECT_EQ(VoiceSyncRests(VoiceSync{0, bytes.data(), bytes.size()}, c.t), c.rests)
        << "t " << c.t << " size " << c.size;
  }
  EXPECT_FALSE(VoiceSyncRests(VoiceSync{}, 150));
}

// A mouth layer rests while it is not animated; animated, the voice decides.
TEST_F(AbmDrawTest, LayeredMouthFollowsTheVoice) {
  const std::vector<uint8_t> data = SyncData(0, {100, 200, 0xFFFFFFFFu, 0xFFFFFFFFu});
  g_VoiceSync = VoiceSync{5000, data.data(), data.size()};
  CSprite* s = Layered({0, {0}}, {2, {1, 2}}, 83);
  MarkPictures(s);
  Platform().SetNow(5150);
  EXPECT_EQ(s->m_ppLayers[1].m_bAnimate, 0u);
  EXPECT_EQ(DrawAndSeeMouth(s), 3);
  EXPECT_EQ(DrawAndSeeMouth(s), 3);
  s->m_ppLayers[1].m_bAnimate = 1;
  s->m_ppLayers[1].m_nPos = 0;
  struct Step {
    uint32_t now;
    int shows;
  };
  // The position steps on every draw, resting or not.
  for (const Step& st : {Step{5050, 1}, Step{5060, 2}, Step{5150, 3}, Step{5200, 2}, Step{5201, 3}, Step{5100, 2}}) {
    Platform().SetNow(st.now);
    EXPECT_EQ(DrawAndSeeMouth(s), st.shows) << st.now;
  }
}

// A layered record whose tables do not fit its pictures draws only what lies
// inside them.
TEST_F(AbmDrawTest, LayeredSurvivesBadTables) {
  CSprite* s = Layered({0, {7}}, {0, {1}}, 84);
  s->m_ppLayers[1].m_nW = 50;  // wider than its pictures
  s->m_ppLayers[1].m_nH = 40;
  s->m_ppLayers[0].m_nPos = 9;  // beyond the sequence
  Pattern(g_pVsFront, 90);
  std::vector<uint8_t> want = Snapshot(g_pVsFront);
  ModelRect(want, 2, 1, 3, 2,
            [&](uint8_t* d, int i, int j) { Blend32(d, s->m_ppFrames[1].m_pPixels + (j * 3 + i) * 4, 0, 255); });
  DrawAbmKind2(s, 0, 0, g_pVsFront, 255);  // layer 0 names frame 7 of 3: not drawn
  EXPECT_TRUE(SameScreen(want, g_pVsFront));
  EXPECT_EQ(s->m_ppLayers[0].m_nPos, 0);
  // A table cut inside its first record names no sequence: the base shows
  // frame 0 and the layer its rest picture, cut to that picture's 3 x 2.
  s->m_nSeqTableSize = 2;
  ModelRect(want, 0, 0, 6, 4,
            [&](uint8_t* d, int i, int j) { Blend32(d, s->m_ppFrames[0].m_pPixels + (j * 6 + i) * 4, 0, 255); });
  ModelRect(want, 2, 1, 3, 2,
            [&](uint8_t* d, int i, int j) { Blend32(d, s->m_ppFrames[3].m_pPixels + (j * 3 + i) * 4, 0, 255); });
  DrawAbmKind2(s, 0, 0, g_pVsFront, 255);
  EXPECT_TRUE(SameScreen(want, g_pVsFront));
  EXPECT_EQ(s->m_ppLayers[0].m_nPos, 0);
  EXPECT_EQ(s->m_ppLayers[1].m_nPos, 0);
}

// The composition that builds the clean screen beside the scene draws each
// animated system sprite on both but steps it once: both show one picture.
TEST_F(AbmDrawTest, CompositionWithTheCleanScreenStepsOnce) {
  CSprite* stacked = Stacked(3, 4, 3, 3, {{0, {2, 0, 1}}}, 50);
  CSprite* layered = Layered({0, {0}}, {0, {1, 2}}, 60);
  stacked->m_nX = 10;
  layered->m_nX = 40;
  stacked->m_nY = layered->m_nY = 10;
  stacked->m_nClass = layered->m_nClass = 1;
  SetList({nullptr, stacked, layered});
  ComposeSceneWithClean();
  EXPECT_EQ(stacked->m_nSeqPos, 1);
  EXPECT_EQ(layered->m_ppLayers[1].m_nPos, 1);
  for (int y = 10; y < 14; ++y)
    for (int x = 10; x < 46; ++x) {
      ASSERT_EQ(std::memcmp(Px(g_pVsClean, x, y), Px(g_pVsScene, x, y), 3), 0) << x << "," << y;
    }
}

}  // namespace
