/*
 * Keeps up to four registered screen buffers in atomics, and works out from a picture's origin and
 * stride which screen it lies on and where. Active picks the region a write is held to. NoteWrite
 * records an unheld write on the front screen as tile damage, or counts it as a write behind. The
 * counters and the damage region are plain globals.
 */
#include "graphics/picture/screen_scissor.h"

#include <atomic>

namespace {

// A screen is taken to be 600 rows of 1024 four-byte pixels; FindScreen tests addresses against
// this extent.
constexpr ptrdiff_t kScreenStride = 1024 * 4;
constexpr ptrdiff_t kScreenBytes = kScreenStride * 600;
constexpr int kMaxScreens = 4;

struct Screen {
  std::atomic<const uint8_t*> bits{nullptr};
  std::atomic<int> role{0};
};

Screen g_Screens[kMaxScreens];
std::atomic<const TileRegion*> g_pActive{nullptr};
std::atomic<const TileRegion*> g_pBaseActive{nullptr};
TileRegion g_FrontDamage;
uint64_t g_nBehindWrites = 0;
uint64_t g_nScreenWrites = 0;

}  // namespace

void RegisterScreenPixels(const uint8_t* bits, ScreenRole role) {
  if (!bits) return;
  for (Screen& s : g_Screens) {
    // The first free slot is taken; when all four are in use, the registration is dropped.
    if (s.bits.load(std::memory_order_relaxed) != nullptr) continue;
    s.role.store(static_cast<int>(role), std::memory_order_relaxed);
    // The role is stored before the address, with release, so a FindScreen that sees the address
    // through its acquire load also sees the role.
    s.bits.store(bits, std::memory_order_release);
    return;
  }
}

void ForgetScreenPixels() {
  for (Screen& s : g_Screens) s.bits.store(nullptr, std::memory_order_release);
  g_FrontDamage.Clear();
  // Raising both counts tells a drawer that kept the old counts that the screens have changed.
  ++g_nBehindWrites;
  ++g_nScreenWrites;
}

void SetScreenScissor(const TileRegion* region) { g_pActive.store(region, std::memory_order_relaxed); }

void SetBaseScissor(const TileRegion* region) { g_pBaseActive.store(region, std::memory_order_relaxed); }

void TakeFrontDamage(TileRegion* into) {
  if (g_FrontDamage.Empty()) return;
  for (const ScreenRect& r : g_FrontDamage.Rects()) into->Add(r.x, r.y, r.w, r.h);
  g_FrontDamage.Clear();
}

void ForgetFrontDamage() { g_FrontDamage.Clear(); }

bool FrontDamageTouches(int x, int y, int w, int h) { return g_FrontDamage.Touches(x, y, w, h); }

uint64_t BehindWrites() { return g_nBehindWrites; }

uint64_t ScreenWrites() { return g_nScreenWrites; }

void NoteScreensRewritten() {
  ++g_nBehindWrites;
  ++g_nScreenWrites;
  g_FrontDamage.AddAll();
}

namespace scissor_detail {

Target FindScreen(const uint8_t* origin, ptrdiff_t stride) {
  for (const Screen& s : g_Screens) {
    const uint8_t* bits = s.bits.load(std::memory_order_acquire);
    if (!bits || origin < bits || origin >= bits + kScreenBytes) continue;
    const ptrdiff_t offset = origin - bits;
    // A view of a screen laid out otherwise cannot be held to a region: it
    // counts as a drawing behind, so the next redraw is whole.
    if (stride != kScreenStride || offset % 4 != 0) return Target{static_cast<int>(ScreenRole::kBehind), false};
    // Example: an origin 8200 bytes into a screen gives 8200 % 4096 / 4 = 2 for ox and 8200 / 4096
    // = 2 for oy.
    return Target{s.role.load(std::memory_order_relaxed), true, static_cast<int>(offset % kScreenStride / 4),
                  static_cast<int>(offset / kScreenStride)};
  }
  return Target{};
}

const TileRegion* Active(const Target& target) {
  const TileRegion* active = g_pActive.load(std::memory_order_relaxed);
  // The base region replaces the screen region only while a screen region is also set.
  if (!active || target.role != static_cast<int>(ScreenRole::kBase)) return active;
  const TileRegion* base = g_pBaseActive.load(std::memory_order_relaxed);
  return base ? base : active;
}

void NoteWrite(const Target& target, int x, int y, int w, int h) {
  ++g_nScreenWrites;
  if (!target.held || target.role != static_cast<int>(ScreenRole::kFront)) {
    ++g_nBehindWrites;
    return;
  }
  // Damage is kept in screen coordinates, so the picture's offset on the screen is added.
  g_FrontDamage.Add(x + target.ox, y + target.oy, w, h);
}

void NoteHeldWrite() { ++g_nScreenWrites; }

}  // namespace scissor_detail
