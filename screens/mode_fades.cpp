#include "screens/mode_fades.h"

#include <algorithm>
#include <cstring>

#include "frame/app_frame.h"
#include "frame/key_manager.h"
#include "graphics/picture/blit.h"
#include "graphics/picture/buffer.h"
#include "scenario/saved/settings.h"
#include "screens/prog_mode.h"

namespace {

// The rows and bytes two pictures share.
struct Overlap {
  int rows;
  int bytes;
};

Overlap Common(const CBuffer& a, const CBuffer& b, const CBuffer& c) {
  if (a.IsEmpty() || b.IsEmpty() || c.IsEmpty() || a.m_nBytesPerPixel != 4 || b.m_nBytesPerPixel != 4 ||
      c.m_nBytesPerPixel != 4)
    return {0, 0};
  return {std::min({a.Height(), b.Height(), c.Height()}), 4 * std::min({a.Width(), b.Width(), c.Width()})};
}

}  // namespace

bool RunFadeSteps(IProgMode* screen, FadeSteps steps, int flags, const std::function<void(int a)>& mix) {
  if (!(flags & kFadeEvenWithEffectsOff) && g_bEffectsOff == 1) return true;
  CAppFrame& app = AppFrame();
  for (int i = 0, a = steps.first; i < steps.count; ++i, a += steps.step) {
    if (!screen->PumpMessage()) return false;
    const uint32_t start = app.Now();
    if ((flags & kFadeCancelEnds) && screen->IsDown(KEY_CANCEL)) {
      screen->m_bRunning = 0;
      break;
    }
    mix(a);
    screen->PaintWhole();
    for (uint32_t held; (held = app.Now() - start) < steps.ms;)
      if (!screen->PumpMessage(steps.ms - held)) return false;
    // Ctrl ends the fade once the step it was seen in is shown.
    if (screen->IsDown(KEY_CTRL)) break;
  }
  return true;
}

void ScaleBytes(const CBuffer& from, const uint8_t* row, CBuffer* to) {
  const Overlap o = Common(from, from, *to);
  if (o.rows == 0) return;
  // The row on the stack and the pixels eight bytes a load and a store: the
  // race detector checks every access to memory that others can reach, and
  // byte by byte a whole picture was millions of checks a step.
  uint8_t table[256];
  for (int v = 0; v < 256; ++v) table[v] = row[v];
  for (int y = 0; y < o.rows; ++y) {
    const uint8_t* s = from.Pixel(0, y);
    uint8_t* d = to->Pixel(0, y);
    int i = 0;
    for (; i + 8 <= o.bytes; i += 8) {
      uint64_t in, out = 0;
      std::memcpy(&in, s + i, 8);
      for (int k = 0; k < 64; k += 8) out |= uint64_t{table[(in >> k) & 0xFF]} << k;
      std::memcpy(d + i, &out, 8);
    }
    for (; i < o.bytes; ++i) d[i] = table[s[i]];
  }
}

void CrossBlend(const CBuffer& s, const CBuffer& d, const uint8_t* blend, CBuffer* to) {
  const Overlap o = Common(s, d, *to);
  if (o.rows == 0) return;
  BlendByTable(s.m_pBits, d.m_pBits, to->m_pBits, blend, o.bytes, o.rows, int(s.m_nStride) - o.bytes,
               int(d.m_nStride) - o.bytes, int(to->m_nStride) - o.bytes);
}
