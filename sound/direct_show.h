// The movie player: a worker thread that wakes every 30 ms while a movie
// plays, decodes the frame that is due into the movie surface and hands it to
// the picture (the main thread presents it), and keeps the movie's sound
// queued on the sound device's stream voice, whose played position is the
// movie's clock. The owner drives it from the main thread; between movies
// the thread parks on its run gate, and opening the gate wakes it at once.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "frame/movie_surface.h"
#include "frame/worker_thread.h"
#include "platform/platform.h"
#include "platform/wintypes.h"
#include "sound/movie_playback.h"

class CAppFrame;

class CDirectShow : public CThread {
 public:
  static constexpr uint32_t kWakeMs = 30;

  CDirectShow();
  ~CDirectShow() override;

  // 0 started, 1 failed. The player decodes into `surface`'s movie surface
  // and reads the music switch through `musicOn`; its level is the music's.
  int StartThread(IMovieSurface* surface, const int* musicOn);
  // 1: the thread may work frames, and works one now; 0: it parks once the
  // frame under way is finished, which this waits for.
  void SetThreadRun(int run);

  int Run() override;
  // 0, or -1 with the reason shown to the player.
  virtual int Open(const char* fileName);
  virtual int Close(int flag);
  virtual int Play();
  virtual int Resume();
  // 0, or -1 when the movie is not running.
  virtual int Pause();
  virtual int PauseSafe();
  virtual int IsPlaying();
  virtual int GetLoop();
  // 1 when it already was `loop`, else 0.
  virtual int SetLoop(int loop);
  virtual uint32_t GetTime();  // ms
  virtual int64_t GetFrame();
  virtual uint32_t GetDuration();
  virtual int Seek(uint32_t ms);
  // Level 0 (loudest) to 100 (silent).
  virtual int SetVolume(int level);
  virtual int GetVolume();
  virtual std::atomic<int32_t>* GetFrameFlagPtr();
  virtual int HasVideo();
  virtual int HasAudio();
  virtual int IsPaused();
  virtual int IsFullSize();
  virtual void SetPosition(int x, int y);
  virtual void GetRect(RECT* out);

  // Frames handed to the picture so far: the main thread presents when it changes.
  uint32_t FramesShown() const { return m_nFramesShown.load(); }
  // Frame steps the thread has worked.
  uint32_t Steps() const { return m_nSteps.load(); }

 private:
  void FrameStep();
  bool MusicOn() const { return m_pbMusicOn != nullptr && *m_pbMusicOn == 1; }

  std::atomic<int32_t> m_bInFrame{0};
  std::atomic<int32_t> m_bRun{1};
  CAppFrame* m_pApp = nullptr;  // whose window's end stops the frames
  IMovieSurface* m_pDirectDraw = nullptr;
  const int* m_pbMusicOn = nullptr;
  MoviePlayback m_Playback;
  char m_szFile[260] = {};
  int32_t m_bSurfaceOk = 0;
  std::atomic<int32_t> m_bFrameFlag{0};
  std::atomic<int32_t> m_bOpen{0};
  std::atomic<int32_t> m_bPaused{0};
  std::atomic<int32_t> m_bRunning{0};  // the movie runs
  std::atomic<int32_t> m_bLoop{0};
  int64_t m_llTimePerFrame = 0;  // 100-ns units
  int32_t m_bHasVideo = 0;
  int32_t m_bHasAudio = 0;
  int32_t m_nVolume = 100;
  int m_nX = 0;
  int m_nY = 0;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int32_t m_bFullSize = 0;
  std::atomic<uint32_t> m_nFramesShown{0};
  std::atomic<uint32_t> m_nSteps{0};
  std::unique_ptr<plat::IEvent> m_pWake;  // set when the gate opens
};
