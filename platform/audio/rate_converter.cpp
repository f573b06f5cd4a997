/*
 * Wraps one libsoxr resampler behind a pointer that is null while idle. Start builds it, Convert
 * feeds input and collects output, Drain flushes what soxr still holds after the input ends,
 * Restart clears its state at the same rates, and Stop or destruction frees it.
 */
#include "platform/audio/rate_converter.h"

#include <soxr.h>

namespace plat {

struct RateConverter::Impl {
  ~Impl() { soxr_delete(soxr); }
  soxr_t soxr = nullptr;
};

RateConverter::RateConverter() = default;
RateConverter::~RateConverter() = default;

bool RateConverter::Start(int fromRate, int toRate, int channels) {
  // Dropped first, so a failed Start leaves the converter idle rather than on the old stream.
  m_pImpl.reset();
  if (fromRate <= 0 || toRate <= 0 || channels < 1) return false;
  soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
  io.flags |= SOXR_NO_DITHER;  // the same input always gives the same output
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, SOXR_LINEAR_PHASE);
  const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  soxr_error_t error = nullptr;
  soxr_t s = soxr_create(fromRate, toRate, static_cast<unsigned>(channels), &error, &io, &quality, &runtime);
  if (!s || error) {
    soxr_delete(s);
    return false;
  }
  m_pImpl = std::make_unique<Impl>();
  m_pImpl->soxr = s;
  return true;
}

size_t RateConverter::Convert(const int16_t* in, size_t frames, size_t* taken, int16_t* out, size_t room) {
  *taken = 0;
  if (!m_pImpl || frames == 0) return 0;
  size_t made = 0;
  if (soxr_process(m_pImpl->soxr, in, frames, taken, out, room, &made) != nullptr) return 0;
  return made;
}

size_t RateConverter::Drain(int16_t* out, size_t room) {
  if (!m_pImpl) return 0;
  size_t taken = 0, made = 0;
  // A null input tells soxr the input has ended, so it gives up the output it held back.
  if (soxr_process(m_pImpl->soxr, nullptr, 0, &taken, out, room, &made) != nullptr) return 0;
  return made;
}

void RateConverter::Stop() { m_pImpl.reset(); }

void RateConverter::Restart() {
  if (m_pImpl) soxr_clear(m_pImpl->soxr);
}

}  // namespace plat
