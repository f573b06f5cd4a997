// The display wrapper: the desktop's display mode, the sorted list of modes
// full-screen play may switch to, the movie surface and the lock the movie
// thread shares with the main thread. ChangeDisplayMode switches the display.
#pragma once
#include <cstdint>
#include <vector>

#include "frame/critical_section.h"
#include "frame/movie_surface.h"
#include "graphics/gdi_types.h"
#include "platform/platform.h"
#include "platform/wintypes.h"

// The fields of a display mode record the program fills and reads.
enum : uint32_t {
  DM_BITSPERPEL = 0x00040000u,
  DM_PELSWIDTH = 0x00080000u,
  DM_PELSHEIGHT = 0x00100000u,
  DM_DISPLAYFREQUENCY = 0x00400000u,
};
struct DEVMODEA {
  uint16_t dmSize = 0;
  uint16_t dmDriverExtra = 0;
  uint32_t dmFields = 0;
  uint32_t dmBitsPerPel = 0;
  uint32_t dmPelsWidth = 0;
  uint32_t dmPelsHeight = 0;
  uint32_t dmDisplayFrequency = 0;
};

// The desktop mode saved for ChangeDisplayMode and full-screen entry.
extern DEVMODEA g_dmDesktop;
// The display's mode now, as the program saves it.
void SaveDesktopModeTo(DEVMODEA* mode);

// 0 success, -1 failure. Width or height 0 restores the saved desktop mode;
// a refused size is tried once more at the next taller listed height.
int ChangeDisplayMode(int width, int height);
// Sleeps until half a second has passed since ChangeDisplayMode last changed
// the display's mode, so that a style change meets a settled display; at once
// when it changed nothing since the last wait (the display already had that
// mode, or its server cannot switch).
void WaitForDisplayToSettle();

// Sorts keys[first..last] ascending in place.
void QuickSortKeys(uint32_t* keys, int first, int last);
// The split around `pivot`; the left cursor's final position.
int PartitionKeys(uint32_t* keys, int first, int last, uint32_t pivot);

class CDirectDraw : public IMovieSurface {
 public:
  struct ModeSize {
    int width = 0;
    int height = 0;
  };

  CDirectDraw() = default;
  ~CDirectDraw() override;
  CDirectDraw(const CDirectDraw&) = delete;
  CDirectDraw& operator=(const CDirectDraw&) = delete;

  // 1 ok, 0 failed.
  virtual int Create(HWND hwnd);
  virtual void ReleaseAll();

  void SaveDesktopMode();
  static int EnumModesCallback(const plat::DisplayMode& mode, void* self);
  void AddMode(const plat::DisplayMode& mode);
  // 1 when no listed mode has that width and height.
  int HasMode(const plat::DisplayMode& mode) const;
  void SortModes();
  // Nothing is written for an index outside the list.
  void GetMode(int index, int* width, int* height);
  // The position in the sorted list, or -1.
  int FindMode(int width, int height);
  int ModeCount() const { return m_nModes; }

  int CreateMovieSurface(int width, int height) override;
  int CreateSurface(MovieSurface* record, int width, int height, int b32Bit);
  // Hands the movie surface to the picture at (x, y). Any thread: it only
  // uploads, and the main thread presents.
  void BltToDC(HDC dc, int width, int height, int x, int y);
  void BltToWindow(int width, int height, int x, int y) override { BltToDC(nullptr, width, height, x, y); }
  // The movie surface into a bottom-up 32-bit frame of the caller's, or onto
  // the window when it does not fit.
  void CopyToFrame(int frameHeight, HDC dc, int frameWidth, uint8_t* framePixels, int x, int y);
  const MovieSurface& Surface() const override { return m_Surface; }
  ICriticalSection* Lock() override { return &m_Lock; }

  HWND m_hWnd = nullptr;
  int m_b32BitSurface = 0;  // surfaces are made as 32-bit XRGB
  int m_bExclusive = 1;     // cleared by Create: the cooperative level is always normal
  DEVMODEA m_dmDesktop;

 private:
  void ReleaseSurface(MovieSurface* record);

  MovieSurface m_Surface;
  CCriticalSection m_Lock;
  std::vector<ModeSize> m_Sorted;
  std::vector<ModeSize> m_Unsorted;
  int m_nModes = 0;
};
