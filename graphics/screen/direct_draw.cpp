/*
 * Switches display modes, lists the modes full-screen play may use and keeps the movie surface.
 * ChangeDisplayMode switches the display and notes when the mode really changed, so that
 * WaitForDisplayToSettle sleeps out the rest of 500 ms. CDirectDraw::Create saves the desktop
 * mode, then feeds each platform mode through EnumModesCallback to AddMode, which keeps distinct
 * landscape sizes of at least 1024 x 600 in the desktop's depth. SortModes orders them for GetMode
 * and FindMode. Each method here that touches the movie surface holds m_Lock.
 */
#include "graphics/screen/direct_draw.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "frame/error_box.h"
#include "graphics/app_graphics.h"
#include "graphics/screen/screen_mode.h"
#include "frame/sjis_text.h"
#include "graphics/screen/window_present.h"
#include "platform/movie/movie_decoder.h"

DEVMODEA g_dmDesktop;

namespace {

// The largest movie surface made, the largest movie decoded: a size from a
// file is not trusted further.
constexpr int kMaxSurfaceSide = plat::MovieDecoder::kMaxSide;
constexpr uint32_t kDisplaySettleMs = 500;

// Set by ChangeDisplayMode only when the desktop mode changed, and consumed by
// WaitForDisplayToSettle together with the time below.
bool g_bDisplaySwitched = false;
uint32_t g_dwDisplaySwitchTime = 0;

bool SameMode(const plat::DisplayMode& a, const plat::DisplayMode& b) {
  return a.width == b.width && a.height == b.height && a.bits == b.bits && a.refresh == b.refresh;
}

// Returns 0 or -1. A size of 0 calls RestoreDisplayMode. Any other size is tried exactly first,
// then at the same width with the height FindTallerMode gives, when that height is positive.
int SwitchDisplay(int width, int height) {
  plat::IPlatform& p = plat::Get();
  if (width == 0 || height == 0) return p.RestoreDisplayMode() ? 0 : -1;
  if (g_dmDesktop.dmPelsWidth == 0 || g_dmDesktop.dmPelsHeight == 0) SaveDesktopModeTo(&g_dmDesktop);
  if (p.ChangeDisplayMode(width, height)) return 0;
  int taller = FindTallerMode(width, height);
  return taller > 0 && p.ChangeDisplayMode(width, taller) ? 0 : -1;
}

}  // namespace

void SaveDesktopModeTo(DEVMODEA* mode) {
  plat::DisplayMode now = plat::Get().GetDesktopMode();
  *mode = DEVMODEA{};
  mode->dmSize = 156;
  mode->dmDriverExtra = 0;
  mode->dmPelsWidth = static_cast<uint32_t>(now.width);
  mode->dmPelsHeight = static_cast<uint32_t>(now.height);
  mode->dmBitsPerPel = static_cast<uint32_t>(now.bits);
  mode->dmDisplayFrequency = static_cast<uint32_t>(now.refresh);
  mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
}

// A switch is judged by comparing the desktop mode before and after, whatever the result, so
// asking for the mode already set starts no wait.
int ChangeDisplayMode(int width, int height) {
  plat::IPlatform& p = plat::Get();
  const plat::DisplayMode before = p.GetDesktopMode();
  const int result = SwitchDisplay(width, height);
  if (!SameMode(p.GetDesktopMode(), before)) {
    g_bDisplaySwitched = true;
    g_dwDisplaySwitchTime = p.Now();
  }
  return result;
}

void WaitForDisplayToSettle() {
  // std::exchange clears the flag, so only the first wait after a switch sleeps. The unsigned
  // subtraction survives a wrap of Now: switched at 1000 ms and called at 1200 ms, it sleeps 300
  // ms.
  if (!std::exchange(g_bDisplaySwitched, false)) return;
  plat::IPlatform& p = plat::Get();
  const uint32_t since = p.Now() - g_dwDisplaySwitchTime;
  if (since < kDisplaySettleMs) p.Sleep(kDisplaySettleMs - since);
}

// On return every key in [first, left) is below pivot and every key in [left, last] is at or above
// it; both cursors stay within the range.
int PartitionKeys(uint32_t* keys, int first, int last, uint32_t pivot) {
  int left = first;
  int right = last;
  do {
    while (left <= last && keys[left] < pivot) ++left;
    while (right >= first && keys[right] >= pivot) --right;
    if (left <= right) {
      std::swap(keys[left], keys[right]);
      ++left;
      --right;
    }
  } while (left <= right);
  return left;
}

// The pivot is the larger of the first key and the first key that differs from it, so at least one
// key falls below it and one reaches it. Neither side is empty, so each pass shrinks. {5, 5, 3, 8}
// takes pivot 5 and splits at 1 into {3 | 5, 5, 8}.
void QuickSortKeys(uint32_t* keys, int first, int last) {
  if (first >= last) return;
  for (;;) {
    int i = first + 1;
    while (i <= last && keys[i] == keys[first]) ++i;
    if (i > last) return;  // all keys of the range are equal
    uint32_t pivot = std::max(keys[first], keys[i]);
    int p = PartitionKeys(keys, first, last, pivot);
    QuickSortKeys(keys, first, p - 1);
    // The right part loops instead of recursing; at p >= last it holds at most one key.
    if (p >= last) return;
    first = p;
  }
}

CDirectDraw::~CDirectDraw() { ReleaseAll(); }

// Always returns 1. Clearing m_bExclusive keeps ReleaseAll from restoring the display. Modes
// already listed stay, and HasMode keeps repeats out.
int CDirectDraw::Create(HWND hwnd) {
  m_hWnd = hwnd;
  m_bExclusive = 0;
  SaveDesktopMode();
  for (const plat::DisplayMode& mode : plat::Get().GetDisplayModes()) EnumModesCallback(mode, this);
  SortModes();
  return 1;
}

void CDirectDraw::SaveDesktopMode() { SaveDesktopModeTo(&m_dmDesktop); }

int CDirectDraw::EnumModesCallback(const plat::DisplayMode& mode, void* self) {
  static_cast<CDirectDraw*>(self)->AddMode(mode);
  return 1;
}

void CDirectDraw::AddMode(const plat::DisplayMode& mode) {
  CLockHolder hold(&m_Lock);
  // Sizes beyond 16 bits would not survive the sort key.
  if (static_cast<uint32_t>(mode.bits) != m_dmDesktop.dmBitsPerPel || mode.width < mode.height ||
      mode.width < 1024 || mode.height < 600 || mode.width > 0xFFFF || mode.height > 0xFFFF ||
      !HasMode(mode)) {
    return;
  }
  m_Unsorted.push_back(ModeSize{mode.width, mode.height});
  ++m_nModes;
}

// Only width and height are compared, so modes that differ only in refresh rate give one entry.
int CDirectDraw::HasMode(const plat::DisplayMode& mode) const {
  return std::none_of(m_Unsorted.begin(), m_Unsorted.end(), [&](const ModeSize& m) {
           return m.width == mode.width && m.height == mode.height;
         })
             ? 1
             : 0;
}

// With the width in the high 16 bits and the height in the low ones, keys sort by width and then
// by height: 1280 x 720 becomes 83,886,800. m_Sorted is rebuilt whole; an empty list passes last =
// -1 and sorts nothing.
void CDirectDraw::SortModes() {
  CLockHolder hold(&m_Lock);
  std::vector<uint32_t> keys;
  keys.reserve(m_Unsorted.size());
  for (const ModeSize& m : m_Unsorted) {
    keys.push_back(static_cast<uint32_t>(m.width) * 65536u + static_cast<uint32_t>(m.height));
  }
  QuickSortKeys(keys.data(), 0, static_cast<int>(keys.size()) - 1);
  m_Sorted.clear();
  for (uint32_t k : keys) m_Sorted.push_back(ModeSize{static_cast<int>(k >> 16), static_cast<int>(k & 0xFFFF)});
}

void CDirectDraw::GetMode(int index, int* width, int* height) {
  CLockHolder hold(&m_Lock);
  if (index < 0 || index >= static_cast<int>(m_Sorted.size())) return;
  *width = m_Sorted[index].width;
  *height = m_Sorted[index].height;
}

int CDirectDraw::FindMode(int width, int height) {
  CLockHolder hold(&m_Lock);
  for (size_t i = 0; i < m_Sorted.size(); ++i) {
    if (m_Sorted[i].width == width && m_Sorted[i].height == height) return static_cast<int>(i);
  }
  return -1;
}

// Resetting the record after delete[] leaves pBits null, so a second release frees nothing.
void CDirectDraw::ReleaseSurface(MovieSurface* record) {
  delete[] record->pBits;
  *record = MovieSurface{};
}

// The old surface is freed first, so after a failed creation the record is empty and BltToDC
// returns without drawing.
int CDirectDraw::CreateMovieSurface(int width, int height) {
  CLockHolder hold(&m_Lock);
  ReleaseSurface(&m_Surface);
  return CreateSurface(&m_Surface, width, height, m_b32BitSurface);
}

// Surfaces are always 32-bit here; the flag only keeps the caller's record.
int CDirectDraw::CreateSurface(MovieSurface* record, int width, int height, int b32Bit) {
  uint8_t* bits = nullptr;
  // A side that is not positive or is above the decoder's maximum counts as a failed allocation:
  // the error box shows, 0 is returned and the record is left as it was. Pixels start zeroed.
  if (width > 0 && height > 0 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide) {
    bits = new (std::nothrow) uint8_t[static_cast<size_t>(width) * height * 4]();
  }
  if (bits == nullptr) {
    ShowError(SjisText(u8"CreateSurface()のエラーです。\nビデオカードドライバを最新の物に更新してください。\n"
                       u8"詳細は各ビデオカードまたはビデオカードドライバの製造元にお問い合わせください。")
                  .c_str());
    return 0;
  }
  record->pBits = bits;
  record->nPitch = width * 4;
  record->nWidth = width;
  record->nHeight = height;
  return 1;
}

// The movie's position is a picture position in every screen mode.
void CDirectDraw::BltToDC(HDC, int width, int height, int x, int y) {
  CLockHolder hold(&m_Lock);
  if (m_Surface.pBits == nullptr) return;
  PixelBlock block{m_Surface.pBits, m_Surface.nPitch, m_Surface.nWidth, m_Surface.nHeight};
  UploadToPicture(block, 0, 0, width, height, x, y);
}

void CDirectDraw::CopyToFrame(int frameHeight, HDC dc, int frameWidth, uint8_t* framePixels, int x,
                              int y) {
  CLockHolder hold(&m_Lock);
  const MovieSurface& s = m_Surface;
  int firstRow = frameHeight - s.nHeight - y;
  // The frame's own size bounds the copy as well as the picture's.
  bool fits = s.pBits != nullptr && framePixels != nullptr && x >= 0 && y >= 0 &&
              x + s.nWidth <= 1024 && y + s.nHeight <= 600 && x + s.nWidth <= frameWidth &&
              firstRow >= 0;
  if (!fits) {
    BltToDC(dc, s.nWidth, s.nHeight, x, y);
    return;
  }
  for (int r = 0; r < s.nHeight; ++r) {
    std::memcpy(framePixels + (static_cast<ptrdiff_t>(firstRow + r) * frameWidth + x) * 4,
                s.pBits + static_cast<ptrdiff_t>(r) * s.nPitch, static_cast<size_t>(s.nWidth) * 4);
  }
}

// The display is restored, with a 500 ms pause, only while m_bExclusive is set, and Create clears
// it.
void CDirectDraw::ReleaseAll() {
  CLockHolder hold(&m_Lock);
  ReleaseSurface(&m_Surface);
  if (m_bExclusive) {
    plat::Get().RestoreDisplayMode();
    plat::Get().Sleep(500);
    m_bExclusive = 0;
  }
}
