// The movie screen: one movie played modally at its place on the picture,
// with its sound, by the player thread the screen owns, until it has played
// to its end or cancel is pressed. The picture around a smaller movie stays
// painted; the game picture comes back afterwards. A question asked over it
// holds the movie and takes its frame as backdrop.
#pragma once
#include <cstdint>

#include "graphics/picture/buffer.h"
#include "screens/movie_pause.h"
#include "screens/prog_mode.h"
#include "sound/direct_show.h"

class CMovieMode : public IProgMode, public IMoviePause {
 public:
  CMovieMode() = default;
  ~CMovieMode() override;

  // Once, at engine start: the player's thread started and parked on its gate.
  void InitPlayer();
  // The shown picture first, the kept one (the core's back buffer) second.
  // 0, or -1 when a close was pending or the window closed.
  int Execute(const ModeContext& ctx, const char* path, int x, int y);

  void Paint(int x, int y, int width, int height, int sx, int sy, HDC dc) override;
  void Init() override;
  void Update() override;

  bool IsMoviePlaying() override;
  void PauseMovie() override;
  void ResumeMovie() override;
  void CopyMovieFrame(CBuffer* picture) override;
  void PaintAroundMovie() override { PaintWhole(); }

  // The settings screen sets the movie's level and music switch through it.
  CDirectShow& Player() { return m_Player; }

 private:
  // -1 when the movie cannot be opened.
  int StartPlayback();
  void StopPlayback();

  CBuffer m_Shown;
  CBuffer m_Kept;
  CDirectShow m_Player;
  int32_t m_nX = 0;
  int32_t m_nY = 0;
  HWND m_hWindow = nullptr;
  char m_szPath[261] = {};
  uint32_t m_nPresented = 0;     // the player's frames presented so far
  bool m_bHeldByQuestion = false;  // PauseMovie held it
};
