// A sound device for the channel tests whose buffers never play by
// themselves: the test fires their notifications by hand and reads back what
// the refills wrote.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/headless/headless_platform.h"

class FakeAudioBuffer : public plat::IAudioBuffer {
 public:
  FakeAudioBuffer(const plat::PcmFormat& format, uint32_t bytes) : m_Format(format), m_Data(bytes, 0) {}

  uint32_t Bytes() const override { return static_cast<uint32_t>(m_Data.size()); }
  plat::PcmFormat Format() const override { return m_Format; }
  bool Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
            uint32_t* bytes2) override {
    if (offset > m_Data.size() || bytes > m_Data.size() - offset) return false;
    *part1 = m_Data.data() + offset;
    *bytes1 = bytes;
    *part2 = nullptr;
    *bytes2 = 0;
    return true;
  }
  void Unlock() override { ++m_nUnlocks; }
  void Play(bool looping) override { m_bPlaying = true; }
  void Stop() override {
    m_bPlaying = false;
    if (m_pStopEvent != nullptr) m_pStopEvent->Set();
  }
  bool IsPlaying() const override { return m_bPlaying; }
  void SetPosition(uint32_t offset) override { m_nPosition = offset; }
  uint32_t Position() const override { return m_nPosition; }
  void SetVolume(int32_t volume) override {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Volumes.push_back(volume);
  }
  int32_t Volume() const override {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Volumes.empty() ? 0 : m_Volumes.back();
  }
  bool SetNotifications(const plat::AudioNotify* list, int count) override {
    m_Notify.assign(list, list + count);
    for (const plat::AudioNotify& n : m_Notify) {
      if (n.offset == plat::kNotifyAtStop) m_pStopEvent = n.event;
    }
    return !m_bRefuseNotify;
  }

  // The notification at this offset, as if playing had passed it.
  void Reach(uint32_t offset) {
    for (const plat::AudioNotify& n : m_Notify) {
      if (n.offset == offset) n.event->Set();
    }
  }
  // Read only while the channel's thread is known to be waiting.
  std::vector<uint8_t> Half(int half) const {
    const size_t h = m_Data.size() / 2;
    return std::vector<uint8_t>(m_Data.begin() + half * h, m_Data.begin() + (half + 1) * h);
  }
  std::vector<int32_t> Volumes() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Volumes;
  }
  const std::vector<plat::AudioNotify>& Notifications() const { return m_Notify; }
  int Unlocks() const { return m_nUnlocks; }

  bool m_bRefuseNotify = false;

 private:
  plat::PcmFormat m_Format;
  std::vector<uint8_t> m_Data;
  std::vector<plat::AudioNotify> m_Notify;
  plat::IEvent* m_pStopEvent = nullptr;
  std::atomic<bool> m_bPlaying{false};
  std::atomic<uint32_t> m_nPosition{0};
  std::atomic<int> m_nUnlocks{0};
  mutable std::mutex m_Mutex;
  std::vector<int32_t> m_Volumes;
};

class FakeAudio : public plat::IAudio {
 public:
  std::unique_ptr<plat::IAudioBuffer> CreateBuffer(const plat::PcmFormat& format, uint32_t bytes) override {
    if (static_cast<int>(m_Buffers.size()) == m_nRefuseBuffer) return nullptr;
    auto buffer = std::make_unique<FakeAudioBuffer>(format, bytes);
    buffer->m_bRefuseNotify = static_cast<int>(m_Buffers.size()) == m_nRefuseNotify;
    m_Buffers.push_back(buffer.get());
    return buffer;
  }
  std::unique_ptr<plat::IAudioStream> CreateStream(const plat::PcmFormat&) override { return nullptr; }

  std::vector<FakeAudioBuffer*> m_Buffers;  // in creation order, owned by the channels
  int m_nRefuseBuffer = -1;  // the index of a buffer that cannot be made
  int m_nRefuseNotify = -1;  // the index of a buffer that takes no notifications
};

// The headless platform with that device, or with none.
class FakeAudioPlatform : public plat::HeadlessPlatform {
 public:
  plat::IAudio* Audio() override { return m_bHasDevice ? &m_Audio : nullptr; }
  FakeAudio m_Audio;
  bool m_bHasDevice = true;
};
