// A band-limited sample-rate converter for interleaved 16-bit PCM (libsoxr,
// high quality, linear phase, one thread, no dither): the sound above the
// lower rate's Nyquist frequency is filtered out instead of folding back.
// The output is time-aligned: output frame k is the input at k / ratio. The
// converter holds back part of its output until more input comes or the
// input ends (Drain).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace plat {

class RateConverter {
 public:
  RateConverter();
  ~RateConverter();
  RateConverter(const RateConverter&) = delete;
  RateConverter& operator=(const RateConverter&) = delete;

  // A fresh stream of `channels` channels (1 or 2); false when it cannot be
  // made (the converter is then idle).
  bool Start(int fromRate, int toRate, int channels);
  bool IsStarted() const { return m_pImpl != nullptr; }
  void Stop();  // idle: no stream
  // Takes input frames (*taken of `frames`) and gives up to `room` output
  // frames; the frames given. `in` and `out` must not overlap.
  size_t Convert(const int16_t* in, size_t frames, size_t* taken, int16_t* out, size_t room);
  // After the last input: the output still held, up to `room` frames a call
  // (0 once all is out). No input may follow until Restart.
  size_t Drain(int16_t* out, size_t room);
  // A fresh stream at the same rates.
  void Restart();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_pImpl;
};

}  // namespace plat
