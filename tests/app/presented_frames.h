// The frames the headless display shows while the program runs, each one
// once and none equal to the one before: a present samples the frame the
// one before it left, so the last one is taken when the watch ends.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/headless/headless_platform.h"

class PresentedFrames {
 public:
  using Seen = std::function<void(const std::vector<uint32_t>& frame)>;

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
    std::vector<uint32_t> frame = m_Platform.CapturedFrame(&w, &h);
    if (frame.empty() || frame == m_Last) return;
    m_Seen(frame);
    m_Last = std::move(frame);
  }

  plat::HeadlessPlatform& m_Platform;
  Seen m_Seen;
  std::vector<uint32_t> m_Last;
  uint64_t m_nTaken = UINT64_MAX;
};
