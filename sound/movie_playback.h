// What the two movie players share: the decoder, the movie's sound on the
// sound device's stream voice (about half a second queued), and the clock,
// which is the sound played while there is sound to go by and the time
// source otherwise, less the pauses. Its owner serialises the calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/movie/movie_decoder.h"

class MoviePlayback {
 public:
  static constexpr size_t kQueuedSoundFrames = plat::MovieDecoder::kSoundRate / 2;

  MoviePlayback();

  // False when the file is missing or no movie.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return m_Decoder.IsOpen(); }
  const plat::MovieInfo& Info() const { return m_Decoder.Info(); }
  plat::MovieDecoder& Decoder() { return m_Decoder; }

  // The stream voice, when the movie has sound and there is a device; it
  // starts silent. False without one.
  bool AttachSound();
  bool HasSound() const { return m_pStream != nullptr; }
  void SetVolume(int32_t volume);  // hundredths of a decibel

  // The clock and the sound run from where they stand, or hold there.
  void Run();
  void Hold();
  bool Running() const { return m_bRunning; }
  // The movie time now, in ms; it never goes back.
  int64_t Time();
  // The decoder, the sound and the clock to `ms`; running or not as before.
  bool Seek(int64_t ms);
  void FeedSound();
  // The video to the time now: 1 a new frame is ready; 0 none new is due;
  // -1 the last frame has had its time.
  int Step();

 private:
  void SetAnchor(int64_t ms);

  plat::MovieDecoder m_Decoder;
  std::unique_ptr<plat::IAudioStream> m_pStream;
  std::vector<int16_t> m_Sound;  // one piece on its way to the stream
  bool m_bRunning = false;
  int64_t m_llSoundBaseMs = 0;  // where the sound played was counted from
  int64_t m_llAnchorMs = 0;
  uint32_t m_dwAnchorTick = 0;
  int64_t m_llPosition = 0;
};
