#include "sound/avi_play.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "frame/worker_thread.h"
#include "platform/platform.h"
#include "sound/movie_playback.h"

uint32_t g_nAviDevice = 0;

namespace {

constexpr uint32_t kWakeMs = 30;

// One AVI on its own thread, which works its frames into the overlay.
class AviPlayer : public CThread {
 public:
  AviPlayer() : m_Frame(static_cast<size_t>(plat::kPictureWidth) * plat::kPictureHeight * 4) {}
  ~AviPlayer() override { Stop(); }

  // The first frame is in the overlay when this returns true.
  bool Open(const char* path) {
    if (!m_Playback.Open(path) || !m_Playback.Info().hasVideo) return false;
    if (m_Playback.AttachSound()) m_Playback.SetVolume(0);
    m_Playback.Seek(0);
    m_Playback.Run();
    Step();
    return true;
  }

  int Run() override {
    plat::IEvent* const stop = StopEvent();
    for (;;) {
      const uint32_t t0 = plat::Get().Now();
      bool going;
      {
        CLockHolder hold(&m_Lock);
        going = m_bHeld || Step();
      }
      // Past the end the last frame stays until the player is stopped.
      const uint32_t wait = going ? kWakeMs - std::min(plat::Get().Now() - t0, kWakeMs) : plat::kInfinite;
      if (plat::Get().WaitAnyOnClock(&stop, 1, wait) == 0) return 0;
    }
  }

  void Hold(bool held) {
    CLockHolder hold(&m_Lock);
    if (held == m_bHeld) return;
    m_bHeld = held;
    if (held) {
      m_bWasRunning = m_Playback.Running();
      m_Playback.Hold();
    } else if (m_bWasRunning) {
      m_Playback.Run();
    }
  }

  void CopyFrame(void* pixels, int pitch) {
    CLockHolder hold(&m_Lock);
    for (int y = 0; y < plat::kPictureHeight; ++y) {
      std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch,
                  m_Frame.data() + static_cast<size_t>(y) * plat::kPictureWidth * 4, plat::kPictureWidth * 4);
    }
  }

 private:
  // False once the movie has ended.
  bool Step() {
    const int got = m_Playback.Step();
    if (got == 1 && m_Playback.Decoder().Convert(m_Frame.data(), plat::kPictureWidth * 4,
                                                 plat::kPictureWidth, plat::kPictureHeight)) {
      plat::Get().UploadOverlay(m_Frame.data(), plat::kPictureWidth * 4);
    }
    if (got != -1) return true;
    m_Playback.Hold();
    return false;
  }

  MoviePlayback m_Playback;  // the thread's, and under m_Lock once it runs
  std::vector<uint8_t> m_Frame;  // the picture's size; likewise
  bool m_bHeld = false;          // under m_Lock
  bool m_bWasRunning = false;    // what Hold found
};

std::unique_ptr<AviPlayer> s_pPlayer;
bool s_bHidden = false;  // the shown AVI's overlay is hidden

}  // namespace

int AviPlay(const char* path) {
  AviStop();
  auto player = std::make_unique<AviPlayer>();
  if (path == nullptr || !player->Open(path) || player->Start() != 0) return kAviCannotOpen;
  plat::Get().ShowOverlay(true);
  s_bHidden = false;
  s_pPlayer = std::move(player);
  static uint32_t s_nDevices = 0;
  if (++s_nDevices == 0) s_nDevices = 1;
  g_nAviDevice = s_nDevices;
  return 0;
}

void AviHold(bool held) {
  if (g_nAviDevice != 0) s_pPlayer->Hold(held);
}

void AviHideOverlay(bool hidden) {
  if (g_nAviDevice == 0) return;
  plat::Get().ShowOverlay(!hidden);
  s_bHidden = hidden;
}

bool AviCovers() { return g_nAviDevice != 0 && !s_bHidden; }

bool AviCopyFrame(void* pixels, int pitch) {
  if (g_nAviDevice == 0 || pixels == nullptr) return false;
  s_pPlayer->CopyFrame(pixels, pitch);
  return true;
}

int AviStop() {
  if (g_nAviDevice == 0) return 0;
  s_pPlayer.reset();
  plat::Get().ShowOverlay(false);
  g_nAviDevice = 0;
  return 0;
}
