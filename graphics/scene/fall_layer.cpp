/*
 * Runs the falling-particle layer. Init loads each type's small and big carried images and lays
 * the 64 particles out at fixed spawn points, and Start sets a type and restarts their frames, or
 * queues the type while a fade-out runs. UpdateDraw fades on advancing passes, switches off at
 * zero opacity, starts any queued type, then steps and draws every particle. NextDraws steps
 * copies instead, to report the rectangles that pass would draw. MoveDrift and MoveRain give the
 * sideways motion and the fall speed, and FallOn does the rest.
 */
#include "graphics/scene/fall_layer.h"

#include "frame/error_box.h"
#include "frame/program_resources.h"
#include "frame/sjis_text.h"
#include "graphics/picture/blit.h"
#include "graphics/image/rle_picture.h"
#include "graphics/screen/virtual_screen.h"

namespace {

// Fade-outs shrink by a quarter a tick; below this the layer is gone.
constexpr int kFadeFloor = 16;

// An image the program carries; empty when it is missing or damaged.
RlePictureResult LoadImage(const char* name, OwnedBuffer* out) {
  const ProgramResource r = FindProgramResource("IMG", name);
  return MakeRlePicture(r.data, r.size, out);
}

}  // namespace

int CFall::Init(const int* effectsOff) {
  m_pEffectsOff = effectsOff;
  LoadImages();
  CreateParticles();
  return 1;
}

int CFall::LoadImages() {
  FreeImages();
  for (int type = 0; type < kFallTypeCount; ++type) {
    // Only kNoMemory stops loading; any other failure leaves that slot empty, and DrawParticle
    // skips it.
    if (LoadImage(kFallImages[0][type].name, &m_pcPix[type]) == RlePictureResult::kNoMemory) {
      ShowError(SjisText(u8"m_pcPix の作成に失敗しました。").c_str());
      return 0;
    }
    if (LoadImage(kFallImages[1][type].name, &m_pcPixBig[type]) == RlePictureResult::kNoMemory) {
      ShowError(SjisText(u8"m_pcPixBig の作成に失敗しました。").c_str());
      return 0;
    }
  }
  return 1;
}

void CFall::CreateParticles() {
  m_Particles.assign(kFallParticleCount, FallParticle{});
  for (int i = 0; i < kFallParticleCount; ++i) {
    FallParticle& p = m_Particles[i];
    p.big = i < kFallBigCount ? 1 : 0;
    // Big ones start at x 32, 96 up to 992; small ones at -326 + 21i, which is 10 for i = 16.
    p.spawnX = p.x = p.big ? 32 + 64 * i : -326 + 21 * i;
    p.spawnY = p.y = i == 0 ? -32 : -(kFallSpawn[kFallParticleCount - i] % kVsHeight);
    p.phase = kFallSpawn[i] % 65;
  }
}

void CFall::Start(int type) {
  if (type < 0) type = kPetals;
  if (type > kPetals) type = kSnow;
  if (m_nState == kFadingOut) {
    m_nQueuedType = type;
    return;
  }
  m_nQueuedType = kNoType;
  m_nState = kRunning;
  m_nType = type;
  m_nOpacity = 255;
  SetFrameSizes();
  ResetFrames();
}

void CFall::SetFrameSizes() {
  for (FallParticle& p : m_Particles) {
    p.width = ImageOf(p).frameWidth;
    p.height = ImageOf(p).frameHeight;
  }
}

void CFall::ResetFrames() {
  if (m_nState == kOff) return;
  // Each size counts frames on its own: with 16-frame petals the 48 small particles run through 0
  // to 15 three times.
  int next[2] = {0, 0};  // small, big
  for (FallParticle& p : m_Particles) {
    p.x = p.spawnX;
    p.y = p.spawnY;
    p.frame = next[p.big];
    if (++next[p.big] >= ImageOf(p).frames) next[p.big] = 0;
  }
}

void CFall::UpdateDraw(CBuffer* picture, int advance) {
  if (m_nState == kFadingOut && advance == 1) {
    // A quarter comes off on each advancing pass: 255, 192, 144, 108 and so on down to 16, then
    // 12, which is below the floor and becomes 0, eleven passes in all.
    m_nOpacity -= m_nOpacity / 4;
    if (m_nOpacity < kFadeFloor) m_nOpacity = 0;
  }
  if (m_nOpacity == 0) {
    m_nState = kOff;
    if (m_nQueuedType != kNoType) Start(m_nQueuedType);
  }
  if (m_nState == kOff || (m_pEffectsOff && *m_pEffectsOff == 1)) return;
  for (FallParticle& p : m_Particles)
    if (StepParticle(p, advance)) DrawParticle(p, picture);
}

bool CFall::NextDraws(int advance, std::vector<int>* rects) const {
  rects->clear();
  if (m_nState == kFadingOut || (m_nOpacity == 0 && (m_nState != kOff || m_nQueuedType != kNoType))) return false;
  if (m_nState == kOff || (m_pEffectsOff && *m_pEffectsOff == 1)) return true;
  for (FallParticle p : m_Particles)
    if (StepParticle(p, advance)) rects->insert(rects->end(), {p.x, p.y, p.width, p.height});
  return true;
}

void CFall::Free() {
  m_Particles.clear();
  FreeImages();
}

void CFall::SwitchOff() {
  m_nState = kOff;
  m_nOpacity = 0;
  m_nType = kSnow;
  m_nQueuedType = kNoType;
}

void CFall::FreeImages() {
  for (int type = 0; type < kFallTypeCount; ++type) {
    m_pcPix[type].reset();
    m_pcPixBig[type].reset();
  }
}

bool CFall::StepParticle(FallParticle& p, int advance) const {
  if (advance == 1 && (m_nType == kRain ? MoveRain(p) : MoveDrift(p))) return false;
  return p.x >= -p.width && p.y >= -p.height;
}

bool CFall::MoveDrift(FallParticle& p) const {
  // A sway of 0 to 64, scaled by 1/32 and rounded, gives 0 to 2, so x moves by -1, 0 or +1, and
  // only while y > 0.
  if (p.y > 0) p.x += static_cast<int>(static_cast<float>(kFallSway[p.phase]) * 0.03125f + 0.5f) - 1;
  if (++p.phase > 64) p.phase = 0;
  return FallOn(p, p.big ? 3 : 2);
}

bool CFall::MoveRain(FallParticle& p) const {
  if (p.y > 0) p.x += 24;
  return FallOn(p, p.big ? 128 : 64);
}

// What both rules share: the fall itself, the next frame, the wrap to the
// left edge and the way out at the bottom.
bool CFall::FallOn(FallParticle& p, int fall) const {
  p.y += fall;
  if (++p.frame >= ImageOf(p).frames) p.frame = 0;
  // x = kVsWidth + 5 becomes 5 - width, so the particle comes back in from the left.
  if (p.x >= kVsWidth) p.x = p.x - p.width - kVsWidth;
  if (p.y < kVsHeight) return false;
  // Respawn waits until the particle was already below the bottom on the pass before, so it stays
  // hidden for at least one pass.
  if (p.y >= kVsHeight + fall) {
    p.x = p.spawnX;
    p.y = p.spawnY;
  }
  return true;
}

void CFall::DrawParticle(const FallParticle& p, CBuffer* picture) {
  const CBuffer* image = (p.big ? m_pcPixBig : m_pcPix)[m_nType].get();
  if (!image || !picture) return;
  AlphaBlitOpacity(picture, p.x, p.y, p.width, p.height, image, 0, p.frame * p.height, m_nOpacity);
}
