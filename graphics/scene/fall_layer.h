// The falling-particle layer over the scene: 64 flakes, streaks or petals
// from the pictures the program carries, moved on each 30 Hz tick and drawn
// at the layer's opacity on every drawing pass.
#pragma once
#include <vector>

#include "graphics/image/bitmap_loaders.h"

class CBuffer;

constexpr int kFallParticleCount = 64;
constexpr int kFallBigCount = 16;  // the first particles are the big ones
constexpr int kFallTypeCount = 3;

// One particle image: the carried picture, one frame's size, and the frames
// stacked downward from its top-left corner.
struct FallImage {
  const char* name;
  int frameWidth;
  int frameHeight;
  int frames;
};

// [big][type]; the types are snow, rain and petals.
inline constexpr FallImage kFallImages[2][kFallTypeCount] = {
    {{"SNOW01", 16, 16, 1}, {"RAIN01", 16, 64, 1}, {"HANA01", 16, 16, 16}},
    {{"SNOW02", 24, 24, 1}, {"RAIN02", 24, 128, 1}, {"HANA02", 24, 24, 16}},
};

// One turn of a sine, 32 + 32 sin(2 pi k / 64) rounded: a particle's sway.
inline constexpr int kFallSway[65] = {
    32, 35, 38, 41, 44, 47, 50, 52, 55, 57, 59, 60, 62, 63, 63, 64, 64, 64, 63, 63, 62, 60,
    59, 57, 55, 52, 50, 47, 44, 41, 38, 35, 32, 29, 26, 23, 20, 17, 14, 12, 9,  7,  5,  4,
    2,  1,  1,  0,  0,  0,  1,  1,  2,  4,  5,  7,  9,  12, 14, 17, 20, 23, 26, 29, 32};

// Fixed draws that scatter the spawn heights and sway phases the same way in
// every game.
inline constexpr int kFallSpawn[kFallParticleCount] = {
    38,    7719,  21238, 2437,  8855,  11797, 8365,  32285, 10450, 30612, 5853,  28100, 1142,
    281,   20537, 15921, 8945,  26285, 2997,  14680, 20976, 31891, 21655, 25906, 18457, 1323,
    28881, 2240,  9725,  32278, 2446,  590,   840,   18587, 16907, 21237, 23611, 12617, 12456,
    867,   29533, 6878,  28223, 17887, 31597, 20584, 12212, 31111, 7578,  17066, 7629,  29404,
    12279, 13505, 24388, 11649, 12329, 7176,  2331,  19264, 22114, 14136, 26928, 1102};

struct FallParticle {
  int x = 0, y = 0;  // picture pixels
  int spawnX = 0, spawnY = 0;
  int width = 0, height = 0;  // one frame of its image
  int big = 0;
  int frame = 0;  // animation frame
  int phase = 0;  // into kFallSway, 0 to 64
};

class CFall {
 public:
  enum : int { kSnow = 0, kRain = 1, kPetals = 2, kNoType = 3 };
  enum : int { kOff = 0, kRunning = 1, kFadingOut = 2 };

  // Keeps the effects-off setting, loads the images and makes the
  // particles; 1.
  int Init(const int* effectsOff);
  // 1, or 0 after its message when a picture's pixels cannot be allocated.
  // A missing or damaged image leaves its particles undrawn.
  int LoadImages();
  void CreateParticles();
  // Queued while fading out (it starts when the fade ends); otherwise
  // starts at once at full opacity. Below 0 is petals, above 2 snow.
  void Start(int type);
  void SetFrameSizes();
  // Back to the spawn points with fresh animation frames; not while off.
  void ResetFrames();
  // One drawing pass; `advance` 1 moves and fades on this pass.
  void UpdateDraw(CBuffer* picture, int advance);
  // The particles and the images; safe to repeat.
  void Free();
  // Off at once, with the state a fresh layer has (the images stay).
  void SwitchOff();
  // Where the next drawing pass with `advance` will draw, particle by
  // particle, as x, y, width and height; false when that pass would also
  // change the layer's state or opacity (a fade, a queued start), which only
  // the pass itself can tell.
  bool NextDraws(int advance, std::vector<int>* rects) const;

  int m_nState = kOff;
  int m_nOpacity = 0;  // 0 to 255
  int m_nType = kSnow;          // 0 to 2: set through Start
  int m_nQueuedType = kNoType;  // a fresh layer has nothing queued
  std::vector<FallParticle> m_Particles;
  OwnedBuffer m_pcPix[kFallTypeCount];     // small images by type
  OwnedBuffer m_pcPixBig[kFallTypeCount];  // big images by type
  const int* m_pEffectsOff = nullptr;

 private:
  const FallImage& ImageOf(const FallParticle& p) const { return kFallImages[p.big][m_nType]; }
  void FreeImages();
  // Moves the particle on a pass that advances; true when it is drawn.
  bool StepParticle(FallParticle& p, int advance) const;
  // True when the particle has left the bottom: it is not drawn.
  bool MoveDrift(FallParticle& p) const;
  bool MoveRain(FallParticle& p) const;
  bool FallOn(FallParticle& p, int fall) const;
  void DrawParticle(const FallParticle& p, CBuffer* picture);
};
