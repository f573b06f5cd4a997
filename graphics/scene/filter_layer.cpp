#include "graphics/scene/filter_layer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frame/error_box.h"
#include "frame/sjis_text.h"
#include "graphics/picture/blit.h"
#include "graphics/image/grp_file.h"
#include "graphics/image/rle_picture.h"
#include "graphics/screen/virtual_screen.h"

namespace {

constexpr int kFadeFloor = 16;

// The loose "grp" file, else the archive member; null when neither reads,
// the file is damaged, or its pixels cannot be had (after the message).
OwnedBuffer LoadAbm(const char* name) {
  OwnedBuffer picture;
  const std::vector<uint8_t> file = ReadGrpFile((std::string(name) + ".abm").c_str());
  if (file.empty()) return picture;
  if (MakeRlePicture(file.data(), file.size(), &picture) == RlePictureResult::kNoMemory)
    ShowError(SjisText(u8"m_pcPixFr の作成に失敗しました。").c_str());
  return picture;
}

// A run of screen positions and the picture positions it shows.
struct Span {
  int screen;
  int source;
  int length;
};

// Screen positions 0 .. screen - 1 show picture positions (s + offset) mod
// size, size >= screen: one run from the offset to the picture's end, and
// one from its start when that end comes on screen.
void WrapSpans(int offset, int size, int screen, Span out[2]) {
  const int start = (offset % size + size) % size;
  const int tail = size - start;
  out[0] = {0, start, std::min(tail, screen)};
  out[1] = {tail, 0, screen - tail};
}

// The offset moved by a step; past either end it comes back at the other.
int Scrolled(int offset, int step, int size, int screen) {
  const int64_t moved = int64_t{offset} + step;
  if (moved < -screen) return size;
  if (moved > size) return -screen;
  return static_cast<int>(moved);
}

}  // namespace

int CFilter::Load(const char* name) {
  if (!name || std::strlen(name) >= kFilterNameSize || !Reload(name)) return 0;
  m_nState = kShown;
  m_nOffsetX = m_pcPixFr->Width();
  m_nOffsetY = m_pcPixFr->Height();
  m_nOpacity = 1;
  if (name != m_szName) std::strcpy(m_szName, name);
  return 1;
}

int CFilter::Reload(const char* name) {
  m_pcPixFr.reset();
  if (name) m_pcPixFr = LoadAbm(name);
  return m_pcPixFr ? 1 : 0;
}

void CFilter::UpdateDraw(CBuffer* picture, int advance) {
  if (advance == 1) Fade();
  if (m_nOpacity == 0) m_nState = kOff;
  if (m_nState == kOff || (m_pEffectsOff && *m_pEffectsOff == 1) || !m_pcPixFr) return;
  if (m_pcPixFr->Width() < kVsWidth || m_pcPixFr->Height() < kVsHeight) return;
  DrawWrapped(picture);
  Scroll();
}

void CFilter::Free() { m_pcPixFr.reset(); }

void CFilter::SwitchOff() {
  m_nState = kOff;
  m_nOpacity = 0;
  m_nOffsetX = m_nOffsetY = 0;
  m_nSpeedX = m_nSpeedY = 0;
}

void CFilter::Fade() {
  if (m_nState == kShown) {
    m_nOpacity = std::clamp(m_nOpacity + (255 - m_nOpacity) / 4, 0, 255);
  } else if (m_nState == kFadingOut) {
    m_nOpacity -= m_nOpacity / 4;
    if (m_nOpacity < kFadeFloor) m_nOpacity = 0;
  }
}

void CFilter::DrawWrapped(CBuffer* picture) const {
  if (!picture) return;
  Span columns[2], rows[2];
  WrapSpans(m_nOffsetX, m_pcPixFr->Width(), kVsWidth, columns);
  WrapSpans(m_nOffsetY, m_pcPixFr->Height(), kVsHeight, rows);
  for (const Span& r : rows) {
    if (r.length <= 0) continue;
    for (const Span& c : columns) {
      if (c.length <= 0) continue;
      AlphaBlitOpacity(picture, c.screen, r.screen, c.length, r.length, m_pcPixFr.get(), c.source, r.source,
                       m_nOpacity);
    }
  }
}

void CFilter::Scroll() {
  m_nOffsetX = Scrolled(m_nOffsetX, m_nSpeedX, m_pcPixFr->Width(), kVsWidth);
  m_nOffsetY = Scrolled(m_nOffsetY, m_nSpeedY, m_pcPixFr->Height(), kVsHeight);
}
