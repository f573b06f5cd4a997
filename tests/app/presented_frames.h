// The frames the headless display shows while the program runs, each one
// once and none equal to the one before: a present samples the frame the
// one before it left, so the last one is taken when the watch ends. A frame
// is told by its digest, read where it lies; a watcher that needs its pixels
// takes them from the platform's captured frame while it is told.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/headless/headless_platform.h"

class PresentedFrames {
 public:
  using Seen = std::function<void(uint64_t digest)>;

  PresentedFrames(plat::HeadlessPlatform& platform, Seen seen) : m_Platform(platform), m_Seen(std::move(seen)) {
    m_Platform.OnPresent([this] { Take(); });
  }
  PresentedFrames(const PresentedFrames&) = delete;
  PresentedFrames& operator=(const PresentedFrames&) = delete;
  ~PresentedFrames() { m_Platform.OnPresent(nullptr); }

  // Stops watching, and takes what the last present left.
  void Finish() {
    m_Platform.OnPresent(nullptr);
    Take();
  }

 private:
  void Take() {
    // A frame taken at the same serial is the last one taken.
    if (m_Platform.FrameSerial() == m_nTaken) return;
    m_nTaken = m_Platform.FrameSerial();
    int w = 0, h = 0;
    const uint64_t digest = m_Platform.CapturedFrameDigest(&w, &h);
    if (w * h == 0 || (m_bAny && digest == m_nLast)) return;
    m_bAny = true;
    m_nLast = digest;
    m_Seen(digest);
  }

  plat::HeadlessPlatform& m_Platform;
  Seen m_Seen;
  bool m_bAny = false;
  uint64_t m_nLast = 0;
  uint64_t m_nTaken = UINT64_MAX;
};
