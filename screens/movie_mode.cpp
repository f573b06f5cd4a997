/*
 * Plays one movie modally through the player thread the screen owns; that thread is parked on its
 * gate between movies and let through while one plays. Execute saves the shown picture into the
 * kept one and runs the loop: Init starts playback, and Update presents handed-over frames and
 * ends on the movie's end or a cancel press. Afterwards it stops anything left playing, restores
 * the picture and repaints. Through IMoviePause a question can hold the movie, copy its frame, and
 * resume it only if it held it.
 */
#include "screens/movie_mode.h"

#include <algorithm>
#include <cstring>

#include "frame/key_manager.h"
#include "graphics/app_graphics.h"
#include "graphics/screen/direct_draw.h"
#include "graphics/picture/int_range.h"
#include "graphics/screen/virtual_screen.h"
#include "graphics/screen/window_present.h"
#include "scenario/saved/settings.h"
#include "screens/mode_pictures.h"
#include "screens/mode_voice.h"

CMovieMode::~CMovieMode() {
  m_Player.SetThreadRun(1);
  m_Player.Stop();
}

// The thread parks on its gate at once: no waits at start-up.
void CMovieMode::InitPlayer() {
  m_Player.StartThread(AppGraphics().m_pDDraw, &g_bMusicOn);
  m_Player.SetThreadRun(0);
}

int CMovieMode::Execute(const ModeContext& ctx, const char* path, int x, int y) {
  // Once a close has been received, every later call returns kModeNotRun at once.
  if (m_bCloseRequested) return kModeNotRun;
  Attach(ctx);
  m_hWindow = ctx.hWnd;
  MakeView(m_ScreenDesc, &m_Shown);
  // With fewer than two pictures handed in, the kept view is empty and the picture is neither
  // saved nor restored.
  MakeView(ctx.nPictures > 1 && ctx.pPictures ? ctx.pPictures[1] : ScreenDesc{}, &m_Kept);
  if (!m_Kept.IsEmpty()) CopyWhole(m_Shown, &m_Kept);
  CInStepPause inStep;
  // The path is cut to 260 bytes, leaving room for the terminator; a null path becomes an empty
  // name.
  const size_t length = path ? strnlen(path, sizeof m_szPath - 1) : 0;
  std::memcpy(m_szPath, path ? path : "", length);
  m_szPath[length] = '\0';
  m_nX = x;
  m_nY = y;
  m_ptMouse = POINT{};
  Run();
  if (m_Player.IsPlaying()) StopPlayback();
  StopVoiceChannel();
  if (!m_Kept.IsEmpty()) CopyWhole(m_Kept, &m_Shown);
  PaintWhole();
  return m_nResult;
}

void CMovieMode::Init() {
  m_bRunning = 1;
  m_nResult = 0;
  // A movie that cannot be opened clears m_bRunning before the loop, so Loop's first PumpMessage
  // ends it and Execute returns 0.
  if (StartPlayback() == -1) m_bRunning = 0;
}

int CMovieMode::StartPlayback() {
  m_Player.SetPosition(m_nX, m_nY);
  if (m_Player.Open(m_szPath) == -1) return -1;
  m_bHeldByQuestion = false;
  // The count at start is the baseline, so Update presents only frames handed over after it.
  m_nPresented = m_Player.FramesShown();
  m_Player.Play();
  m_Player.SetThreadRun(1);
  // While the movie plays, the loop does not present every pass; StopPlayback turns that back on.
  m_bPresentEachFrame = 0;
  return 0;
}

void CMovieMode::StopPlayback() {
  m_Player.Close(1);
  m_Player.SetThreadRun(0);
  m_bPresentEachFrame = 1;
}

void CMovieMode::Update() {
  // A paused player that does not loop and is not held by PauseMovie counts as finished.
  if ((m_Player.IsPaused() && !m_Player.GetLoop() && !m_bHeldByQuestion) || IsDown(KEY_CANCEL)) {
    StopPlayback();
    m_bRunning = 0;
    // The press that ended the movie does not reach the game after it.
    WaitDecideRelease(KEY_CANCEL);
    return;
  }
  // The player's thread only hands frames over; they are shown from here.
  const uint32_t shown = m_Player.FramesShown();
  if (shown != m_nPresented) {
    m_nPresented = shown;
    PresentPictureWhereItLies();
  }
}

// Source and destination are the same place. The movie's own area is the
// player's while it plays.
void CMovieMode::Paint(int x, int y, int width, int height, int, int, HDC dc) {
  if (!m_Player.IsPlaying()) {
    IProgMode::Paint(x, y, width, height, x, y, dc);
    return;
  }
  if (m_Player.IsFullSize()) return;
  RECT r;
  m_Player.GetRect(&r);
  const auto band = [&](int bx, int by, int bw, int bh) {
    if (bw > 0 && bh > 0) IProgMode::Paint(bx, by, bw, bh, bx, by, dc);
  };
  // On a 1024 x 600 picture with the movie at 112,60 to 912,540, the bands are rows 0 to 60, rows
  // 540 to 600, and columns 0 to 112 and 912 to 1024 between rows 60 and 540.
  if (r.top > 0) band(0, 0, kVsWidth, r.top);
  band(0, r.bottom, kVsWidth, kVsHeight - r.bottom);
  if (r.top < kVsHeight && r.bottom > 0) {
    const int top = std::max<int>(r.top, 0);
    const int bottom = std::min<int>(r.bottom, kVsHeight);
    band(0, top, r.left, bottom - top);
    band(r.right, top, kVsWidth - r.right, bottom - top);
  }
}

bool CMovieMode::IsMoviePlaying() { return m_Player.IsPlaying() != 0; }

void CMovieMode::PauseMovie() {
  // The hold is recorded only when PauseSafe returns 0, so ResumeMovie leaves alone a movie it did
  // not hold.
  if (m_Player.PauseSafe() == 0) m_bHeldByQuestion = true;
}

void CMovieMode::ResumeMovie() {
  if (!m_bHeldByQuestion) return;
  m_bHeldByQuestion = false;
  m_Player.Resume();
}

void CMovieMode::CopyMovieFrame(CBuffer* picture) {
  CDirectDraw* dd = AppGraphics().m_pDDraw;
  if (dd == nullptr || picture == nullptr || picture->IsEmpty()) return;
  CLockHolder hold(dd->Lock());
  const MovieSurface& s = dd->Surface();
  if (s.pBits == nullptr) return;
  RECT r;
  m_Player.GetRect(&r);
  // Only what lies on the picture is copied.
  int64_t sx = 0, dx = r.left, w = std::min(r.right - r.left, s.nWidth);
  int64_t sy = 0, dy = r.top, h = std::min(r.bottom - r.top, s.nHeight);
  if (!CutSpan(sx, dx, w, s.nWidth, picture->Width()) || !CutSpan(sy, dy, h, s.nHeight, picture->Height())) return;
  for (int64_t row = 0; row < h; ++row) {
    std::memcpy(picture->Pixel(static_cast<int>(dx), static_cast<int>(dy + row)),
                s.pBits + (sy + row) * s.nPitch + sx * 4, static_cast<size_t>(w) * 4);
  }
}
