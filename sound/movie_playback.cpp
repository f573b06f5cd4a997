/*
 * Keeps a movie's decoder and sound stream in step. While sound is queued, the clock comes from
 * the frames the stream has played since the last seek; otherwise it runs on the system tick from
 * the last anchor. Step feeds sound, reads the clock and advances the decoder. Run and Hold start
 * and stop the clock and stream together, and Seek resets both to one position.
 */
#include "sound/movie_playback.h"

#include <algorithm>

#include "platform/platform.h"

namespace {

constexpr size_t kSoundPieceFrames = 2048;

}  // namespace

// Room for kSoundPieceFrames stereo frames: 2048 x 2 samples.
MoviePlayback::MoviePlayback() : m_Sound(kSoundPieceFrames * 2) {}

bool MoviePlayback::Open(const std::string& path) {
  Close();
  return m_Decoder.Open(path);
}

void MoviePlayback::Close() {
  m_pStream.reset();
  m_Decoder.Close();
  m_bRunning = false;
  m_llSoundBaseMs = m_llAnchorMs = m_llPosition = 0;
}

bool MoviePlayback::AttachSound() {
  plat::IAudio* audio = m_Decoder.Info().hasAudio ? plat::Audio() : nullptr;
  if (audio != nullptr) m_pStream = audio->CreateStream(plat::PcmFormat{plat::MovieDecoder::kSoundRate, 2});
  // A new stream starts silent until SetVolume gives it a level.
  if (m_pStream != nullptr) m_pStream->SetVolume(plat::kVolumeSilent);
  return m_pStream != nullptr;
}

void MoviePlayback::SetVolume(int32_t volume) {
  if (m_pStream != nullptr) m_pStream->SetVolume(volume);
}

void MoviePlayback::SetAnchor(int64_t ms) {
  m_llAnchorMs = ms;
  m_dwAnchorTick = plat::Get().Now();
}

void MoviePlayback::Run() {
  if (m_bRunning) return;
  SetAnchor(m_llPosition);
  if (m_pStream != nullptr) m_pStream->Play();
  m_bRunning = true;
}

void MoviePlayback::Hold() {
  if (!m_bRunning) return;
  // Time() is read first so the position reached is stored; Run later anchors from that position.
  Time();
  if (m_pStream != nullptr) m_pStream->Pause();
  m_bRunning = false;
}

int64_t MoviePlayback::Time() {
  if (!m_bRunning) return m_llPosition;
  int64_t ms;
  if (m_pStream != nullptr && m_pStream->QueuedFrames() > 0) {
    ms = m_llSoundBaseMs +
         static_cast<int64_t>(m_pStream->PlayedFrames() * 1000 / plat::MovieDecoder::kSoundRate);
    SetAnchor(ms);
  } else {
    // No sound to go by (none, ended, or run dry): the clock goes on from
    // where the sound last was.
    ms = m_llAnchorMs + (plat::Get().Now() - m_dwAnchorTick);
  }
  // The clock never goes back: if the stream's count trails the tick estimate, the position waits
  // instead of reversing.
  m_llPosition = std::max(m_llPosition, ms);
  return m_llPosition;
}

bool MoviePlayback::Seek(int64_t ms) {
  if (!m_Decoder.Seek(ms)) return false;
  if (m_pStream != nullptr) m_pStream->Clear();
  m_llSoundBaseMs = m_llPosition = ms;
  SetAnchor(ms);
  FeedSound();
  return true;
}

void MoviePlayback::FeedSound() {
  if (m_pStream == nullptr) return;
  while (m_pStream->QueuedFrames() < kQueuedSoundFrames) {
    const size_t n = m_Decoder.ReadSound(m_Sound.data(), kSoundPieceFrames);
    if (n == 0) return;
    m_pStream->Push(m_Sound.data(), n);
  }
}

int MoviePlayback::Step() {
  FeedSound();
  const int64_t now = Time();
  const int got = m_Decoder.Advance(now);
  if (got != -1) return got;
  // frameTime is in 100-ns units, so 333333 gives 33 ms, and the floor is 1 ms. The end (-1) is
  // reported only once the last frame has been shown for one frame time; until then Step returns
  // 0.
  const int64_t frameMs = std::max<int64_t>(m_Decoder.Info().frameTime / 10000, 1);
  return now >= m_Decoder.FrameMs() + frameMs ? -1 : 0;
}
