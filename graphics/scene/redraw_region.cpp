#include "graphics/scene/redraw_region.h"

#include <cstdint>
#include <vector>

#include "frame/state_digest.h"
#include "graphics/app_graphics.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/picture/screen_scissor.h"
#include "graphics/scene/scene_calls.h"
#include "graphics/scene/scene_compose.h"
#include "graphics/scene/scene_layers.h"
#include "graphics/scene/scene_state.h"

int g_bHoldTickRedraw = 1;

namespace {

// Past this share of the screen a held redraw saves little over a whole one.
constexpr int kMostHeldTiles = TileRegion::kColumns * TileRegion::kRows * 3 / 5;

struct Baseline {
  bool valid = false;
  uint64_t behindWrites = 0;
  uint64_t state = 0;
  std::vector<int> particles;  // x, y, w, h of each particle the last redraw drew
};

Baseline g_Last;
TileRegion g_Region;
// Held redraws leave the base screen as the last one left it but where the
// animated normal sprites draw: the particles and the front's damage lie
// on the screens above it.
TileRegion g_BaseRegion;
bool g_bHeld = false;
uint64_t g_nTickSerial = 0;
// Where this tick's redraw draws the particles, when the layer can tell.
bool g_bParticlesKnown = false;
std::vector<int> g_NextParticles;

// Everything the redraw reads besides the screens: the records, the layers,
// the flags, and what the message layer draws from. False when the message
// layer's restore would do more than draw.
bool SceneDigest(uint64_t* digest) {
  uint64_t layer = 0;
  if (g_SceneCalls.MessageLayerDigest && !g_SceneCalls.MessageLayerDigest(&layer)) return false;
  StateDigest d;
  d.Value(g_nSpriteCount);
  d.Value(g_ppSprite);
  for (int i = 0; i < g_nSpriteCount; ++i) {
    const CSprite* s = SceneSprite(i);
    d.Value(s);
    if (!InUse(s)) continue;
    d.Bytes(s, sizeof *s);
    if (s->m_nFormat == 2 && s->m_ppLayers) d.Bytes(s->m_ppLayers, sizeof(AbmLayerState) * s->m_nSeqCount);
  }
  // The wait buttons with their looks and captions, drawn over the particles.
  d.Value(g_nButtonCount);
  d.Value(g_ppButton);
  for (int i = 0; g_ppButton && i < g_nButtonCount; ++i) {
    const CButton* b = g_ppButton[i];
    d.Value(b);
    if (InUse(b)) d.Bytes(b, sizeof *b);
  }
  d.Value(SceneTextColour());
  d.Value(SceneShadowColour());
  const CSceneState& state = *SceneState();
  for (int v : {state.m_bSceneHeld, state.m_nScreenOut, state.m_bRedrawPending, state.m_nRasterPhase,
                state.m_nRasterKind, state.m_Fall.m_nState, state.m_Fall.m_nOpacity, state.m_Fall.m_nType,
                state.m_Fall.m_nQueuedType, state.m_Filter.m_nState, SceneWindowOpacity(), SceneEffectsOff(),
                SceneWindowShown(), SceneBacklogOpen(), AppGraphics().m_bUseMmx})
    d.Value(v);
  d.Bytes(state.m_Fall.m_Particles.data(), state.m_Fall.m_Particles.size() * sizeof(FallParticle));
  d.Value(g_dwFillColor);
  d.Value(layer);
  *digest = d.h;
  return true;
}

void AddRects(const std::vector<int>& rects) {
  for (size_t i = 0; i + 3 < rects.size(); i += 4) g_Region.Add(rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
}

// Where an animated record may draw: its frame, or each layer of a layered one.
void AddAnimatedExtent(const CSprite& s, TileRegion* into) {
  if (s.m_nFormat == 1 || s.m_nFormat == 3) return into->Add(s.m_nX, s.m_nY, s.m_nWidth, s.m_nHeight);
  if (s.m_nFormat != 2 || !s.m_ppLayers) return;
  for (int l = 0; l < s.m_nSeqCount; ++l) {
    const AbmLayerState& layer = s.m_ppLayers[l];
    const int64_t h = layer.m_nH < 0 ? -int64_t{layer.m_nH} : layer.m_nH;
    const int64_t x = l == 0 ? s.m_nX : int64_t{s.m_nX} + layer.m_nX;
    const int64_t y = l == 0 ? s.m_nY : int64_t{s.m_nY} + layer.m_nY;
    if (x > INT32_MAX || y > INT32_MAX || x < INT32_MIN || y < INT32_MIN || h > INT32_MAX) continue;
    into->Add(static_cast<int>(x), static_cast<int>(y), layer.m_nW, static_cast<int>(h));
  }
}

// The records the animated redraw draws that move; those of the normal
// class, which are composed on the base screen, go to `base` as well.
void AddAnimatedSprites(TileRegion* base) {
  const bool windowShown = SceneWindowShown();
  for (int i = 0; i < g_nSpriteCount; ++i) {
    const CSprite* s = SceneSprite(i);
    if (!InUse(s) || IsStillFormat(s->m_nFormat)) continue;
    if (i == 0 || s->m_nClass == 0 || (IsSystemClass(s->m_nClass) && windowShown)) AddAnimatedExtent(*s, &g_Region);
    if (s->m_nClass == 0) AddAnimatedExtent(*s, base);
  }
}

// The plain redraw, or the one under a message being typed: neither draws more.
bool PlainTick() {
  const int32_t code = g_EffectQueue[0].nCode;
  return code == 0 || code == kEffectTypewriter;
}

bool Holdable(bool animated) {
  const CSceneState& state = *SceneState();
  if (!g_bHoldTickRedraw || !g_Last.valid || !PlainTick()) return false;
  uint64_t digest = 0;
  if (BehindWrites() != g_Last.behindWrites || !SceneDigest(&digest) || digest != g_Last.state) return false;
  if (state.m_nRasterPhase != 0 || state.m_Filter.m_nState != 0 || SceneBacklogOpen()) return false;
  // A window shown over a composition that left out the system sprites
  // composes the scene again first.
  if (state.m_bRedrawPending != 0 && SceneWindowShown()) return false;
  // The animated redraw draws the base screen again: only a background that
  // sets all of it leaves nothing of the last tick behind.
  return !animated || BackgroundDefinesBase(SceneSprite(0));
}

}  // namespace

void BeginTickRedraw(bool animated) {
  ++g_nTickSerial;
  g_bHeld = false;
  g_Region.Clear();
  TakeFrontDamage(&g_Region);
  g_bParticlesKnown = SceneState()->m_Fall.NextDraws(1, &g_NextParticles);
  if (!g_bParticlesKnown || !Holdable(animated)) return;
  AddRects(g_Last.particles);
  AddRects(g_NextParticles);
  g_BaseRegion.Clear();
  if (animated) AddAnimatedSprites(&g_BaseRegion);
  if (g_Region.Tiles() > kMostHeldTiles) return;
  g_bHeld = true;
  SetScreenScissor(&g_Region);
  SetBaseScissor(&g_BaseRegion);
}

void EndTickRedraw() {
  SetScreenScissor(nullptr);
  SetBaseScissor(nullptr);
  // Particles drawn where nothing told: the next redraw cannot know what to clear.
  if (!PlainTick() || !g_bParticlesKnown || !SceneDigest(&g_Last.state)) return ForgetTickRedraw();
  // What a whole redraw drew on the front screen is where the next one starts from.
  ForgetFrontDamage();
  g_Last.valid = true;
  g_Last.behindWrites = BehindWrites();
  g_Last.particles = g_NextParticles;
}

void ForgetTickRedraw() {
  g_Last.valid = false;
  g_bHeld = false;
}

bool TickRedrawKnowsTheScreens() { return g_Last.valid; }

uint64_t TickRedrawSerial() { return g_nTickSerial; }

bool TickLeftTheScreensAt(int x, int y, int w, int h) {
  return TickRedrawKnowsTheScreens() && BehindWrites() == g_Last.behindWrites && !FrontDamageTouches(x, y, w, h);
}

const TileRegion* HeldTickRegion() { return g_bHeld ? &g_Region : nullptr; }
