// The mixer behind both sound devices: notifications at offsets and at the
// stop, looping and one-shot plays, the volume curve, rate and channel
// conversion, saturation, the movie stream, and a writer filling halves on
// its own thread while another mixes.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/audio/audio_gain.h"
#include "platform/audio/audio_mixer.h"
#include "platform/system/event_hub.h"
#include "platform/system/thread.h"

namespace {

using plat::AudioMixer;
using plat::PcmFormat;

// Counts how often the mixer set it.
struct CountingEvent final : plat::IEvent {
  int sets = 0;
  void Set() override { ++sets; }
  void Reset() override {}
  bool Wait(uint32_t) override { return sets > 0; }
};

constexpr PcmFormat kStereo44{44100, 2};
constexpr PcmFormat kStereo22{22050, 2};
constexpr PcmFormat kMono44{44100, 1};

// Fills the whole buffer through Lock/Unlock.
void Fill(plat::IAudioBuffer& b, const std::vector<int16_t>& samples) {
  void* p1 = nullptr;
  void* p2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  ASSERT_TRUE(b.Lock(0, b.Bytes(), &p1, &n1, &p2, &n2));
  ASSERT_EQ(n1, samples.size() * 2);
  std::memcpy(p1, samples.data(), n1);
  b.Unlock();
}

std::vector<int16_t> Mix(AudioMixer& m, size_t frames) {
  std::vector<int16_t> out(2 * frames, 0x5555);
  m.Mix(out.data(), frames);
  return out;
}

TEST(AudioMixer, NotificationsAtOffsetsAndAtStop) {
  AudioMixer mixer;
  auto b = mixer.CreateBuffer(kStereo44, 4000);  // 1000 frames
  ASSERT_NE(b, nullptr);
  CountingEvent start, half, odd, stop;
  const plat::AudioNotify notify[] = {
      {0, &start}, {2000, &half}, {2001, &odd}, {plat::kNotifyAtStop, &stop}};
  ASSERT_TRUE(b->SetNotifications(notify, 4));
  b->Play(true);
  EXPECT_EQ(mixer.FramesToNextNotification(), 0u);  // the start is reached before any frame
  EXPECT_EQ(mixer.Mix(nullptr, 0), 1u);
  EXPECT_EQ(start.sets, 1);
  EXPECT_EQ(mixer.FramesToNextNotification(), 500u);

  mixer.Mix(nullptr, 499);
  EXPECT_EQ(half.sets, 0);
  EXPECT_EQ(b->Position(), 499u * 4);
  mixer.Mix(nullptr, 1);  // the cursor reaches byte 2000
  EXPECT_EQ(half.sets, 1);
  EXPECT_EQ(odd.sets, 0);  // inside frame 500: reached with frame 501
  EXPECT_EQ(b->Position(), 2000u);
  mixer.Mix(nullptr, 1);
  EXPECT_EQ(odd.sets, 1);

  mixer.Mix(nullptr, 499);  // wraps to 0
  EXPECT_EQ(start.sets, 2);
  EXPECT_EQ(b->Position(), 0u);
  mixer.Mix(nullptr, 2500);  // two and a half more rounds, in one mix
  EXPECT_EQ(start.sets, 4);
  EXPECT_EQ(half.sets, 4);
  EXPECT_EQ(stop.sets, 0);
  EXPECT_TRUE(b->IsPlaying());

  EXPECT_FALSE(b->SetNotifications(notify, 1));  // only while stopped
  b->Stop();
  EXPECT_EQ(stop.sets, 1);
  EXPECT_EQ(b->Position(), 2000u);  // stopped where it was
  b->Stop();  // not playing: no second stop
  EXPECT_EQ(stop.sets, 1);
  mixer.Mix(nullptr, 1000);
  EXPECT_EQ(half.sets, 4);
}

TEST(AudioMixer, OneShotStopsAtItsEndAndLoopingWraps) {
  for (bool looping : {false, true}) {
    SCOPED_TRACE(looping ? "looping" : "once");
    AudioMixer mixer;
    auto b = mixer.CreateBuffer(kStereo44, 400);  // 100 frames
    std::vector<int16_t> data(200);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<int16_t>(100 + i);
    Fill(*b, data);
    CountingEvent stop;
    const plat::AudioNotify notify[] = {{plat::kNotifyAtStop, &stop}};
    ASSERT_TRUE(b->SetNotifications(notify, 1));
    b->Play(looping);
    const auto out = Mix(mixer, 250);
    for (size_t i = 0; i < 500; ++i) {
      const int16_t expected = looping ? data[i % 200] : (i < 200 ? data[i] : 0);
      ASSERT_EQ(out[i], expected) << i;
    }
    EXPECT_EQ(b->IsPlaying(), looping);
    EXPECT_EQ(stop.sets, looping ? 0 : 1);
    EXPECT_EQ(b->Position(), looping ? 50u * 4 : 0u);
  }
}

TEST(AudioMixer, VolumeCurveInHundredthsOfADecibel) {
  struct Case {
    int32_t volume;
    int32_t gain;
  } const cases[] = {
      {0, 65536}, {-600, 32846}, {-2000, 6554}, {-4000, 655}, {-9999, 1},
      {-10000, 0}, {-20000, 0}, {300, 65536},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::VolumeToGain(c.volume), c.gain) << c.volume;

  AudioMixer mixer;
  auto b = mixer.CreateBuffer(kStereo44, 400);
  Fill(*b, std::vector<int16_t>(200, 10000));
  b->SetVolume(-2000);  // -20 dB: a tenth
  EXPECT_EQ(b->Volume(), -2000);
  b->Play(true);
  EXPECT_EQ(Mix(mixer, 10)[0], 1000);
  b->SetVolume(-12345);
  EXPECT_EQ(b->Volume(), plat::kVolumeSilent);
  EXPECT_EQ(Mix(mixer, 10)[0], 0);
}

TEST(AudioMixer, MonoAndHalfRateBuffersConvertToTheOutput) {
  AudioMixer mixer;
  auto mono = mixer.CreateBuffer(kMono44, 200);  // 100 frames
  std::vector<int16_t> m(100);
  for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<int16_t>(i * 7);
  Fill(*mono, m);
  mono->Play(true);
  auto out = Mix(mixer, 100);
  for (size_t i = 0; i < 100; ++i) {
    ASSERT_EQ(out[2 * i], m[i]);
    ASSERT_EQ(out[2 * i + 1], m[i]);  // both sides
  }
  mono->Stop();

  auto half = mixer.CreateBuffer(kStereo22, 400);  // 100 frames, each lasting two
  std::vector<int16_t> s(200);
  for (size_t i = 0; i < 100; ++i) {
    s[2 * i] = static_cast<int16_t>(i * 100);
    s[2 * i + 1] = static_cast<int16_t>(-static_cast<int>(i) * 50);
  }
  Fill(*half, s);
  half->Play(false);
  out = Mix(mixer, 200);
  for (size_t k = 0; k + 1 < 100; ++k) {
    ASSERT_EQ(out[4 * k], s[2 * k]) << k;  // on a source frame
    ASSERT_EQ(out[4 * k + 1], s[2 * k + 1]) << k;
    ASSERT_EQ(out[4 * k + 2], (s[2 * k] + s[2 * k + 2]) / 2) << k;  // halfway to the next
    ASSERT_EQ(out[4 * k + 3], (s[2 * k + 1] + s[2 * k + 3]) / 2) << k;
  }
  // The last frame of a one-shot holds instead of reaching into anything.
  EXPECT_EQ(out[4 * 99 + 2], s[198]);
  EXPECT_EQ(half->Position(), 0u);
  EXPECT_FALSE(half->IsPlaying());
  EXPECT_EQ(mixer.FramesToNextNotification(), AudioMixer::kNoNotification);
}

TEST(AudioMixer, TheSumSaturates) {
  for (int16_t level : {int16_t{30000}, int16_t{-30000}}) {
    AudioMixer mixer;
    auto a = mixer.CreateBuffer(kStereo44, 40);
    auto b = mixer.CreateBuffer(kMono44, 20);
    Fill(*a, std::vector<int16_t>(20, level));
    Fill(*b, std::vector<int16_t>(10, level));
    a->Play(true);
    b->Play(true);
    const auto out = Mix(mixer, 10);
    EXPECT_EQ(out[0], level > 0 ? 32767 : -32768);
    EXPECT_EQ(out[19], level > 0 ? 32767 : -32768);
  }
}

// Voices of every kind at once, each rate and channel count, gains on both
// sides of a half and at unity, full-scale and quiet samples, mixed in pieces
// that split the mixer's chunks: the bytes of the mix against the digest of
// what the plain per-frame loops mixed.
TEST(AudioMixer, MixesEveryRateAndGainToTheSameBytes) {
  struct Voice {
    PcmFormat format;
    uint32_t frames;
    int32_t volume;
    bool looping;
  } const voices[] = {
      {{44100, 2}, 3001, 0, true},     {{22050, 2}, 1500, -1, true},   {{44100, 1}, 2003, -600, true},
      {{11025, 1}, 777, -3000, true},  {{48000, 2}, 4100, -150, true}, {{8000, 2}, 911, -9999, true},
      {{96000, 1}, 5000, -2, false},   {{32000, 2}, 1234, -60, false}, {{22050, 1}, 600, -1200, true},
      {{1000, 2}, 50, -300, true},     {{192000, 2}, 9000, -700, true},
  };
  std::mt19937 random(106);
  AudioMixer mixer;
  std::vector<std::unique_ptr<plat::IAudioBuffer>> buffers;
  for (const Voice& v : voices) {
    auto b = mixer.CreateBuffer(v.format, v.frames * v.format.channels * 2);
    ASSERT_NE(b, nullptr);
    std::vector<int16_t> samples(v.frames * v.format.channels);
    const bool loud = buffers.size() % 2 == 0;
    for (int16_t& s : samples)
      s = loud ? static_cast<int16_t>(random()) : static_cast<int16_t>(static_cast<int>(random() % 2001) - 1000);
    Fill(*b, samples);
    b->SetVolume(v.volume);
    b->SetPosition(static_cast<uint32_t>(random() % v.frames) * v.format.channels * 2);
    b->Play(v.looping);
    buffers.push_back(std::move(b));
  }
  auto stream = mixer.CreateStream(PcmFormat{48000, 2});
  std::vector<int16_t> pcm(2 * 30000);
  for (int16_t& s : pcm) s = static_cast<int16_t>(random());
  stream->Push(pcm.data(), pcm.size() / 2);
  stream->SetVolume(-500);
  stream->Play();

  uint64_t digest = 1469598103934665603u;
  for (size_t frames : {1u, 7u, 1000u, 2500u, 4099u, 13u, 8192u}) {
    for (int16_t s : Mix(mixer, frames)) {
      for (int k = 0; k < 2; ++k) digest = (digest ^ static_cast<uint8_t>(static_cast<uint16_t>(s) >> (8 * k))) * 1099511628211u;
    }
  }
  EXPECT_EQ(digest, 14337138193634775490u);
}

TEST(AudioMixer, LockGivesTheRingInOneOrTwoParts) {
  AudioMixer mixer;
  auto b = mixer.CreateBuffer(kStereo44, 4000);
  void* p1 = nullptr;
  void* p2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  ASSERT_TRUE(b->Lock(1000, 2000, &p1, &n1, &p2, &n2));
  EXPECT_EQ(n1, 2000u);
  EXPECT_EQ(p2, nullptr);
  EXPECT_EQ(n2, 0u);
  b->Unlock();
  void* first = p1;
  ASSERT_TRUE(b->Lock(3000, 2000, &p1, &n1, &p2, &n2));  // wraps
  EXPECT_EQ(n1, 1000u);
  EXPECT_EQ(n2, 1000u);
  EXPECT_EQ(static_cast<uint8_t*>(p1) - static_cast<uint8_t*>(p2), 3000);
  EXPECT_EQ(static_cast<uint8_t*>(first) - static_cast<uint8_t*>(p2), 1000);
  b->Unlock();
  EXPECT_FALSE(b->Lock(4000, 4, &p1, &n1, &p2, &n2));
  EXPECT_FALSE(b->Lock(0, 4004, &p1, &n1, &p2, &n2));
  EXPECT_FALSE(b->Lock(0, 0, &p1, &n1, &p2, &n2));
}

TEST(AudioMixer, RefusesWhatItCannotPlay) {
  AudioMixer mixer;
  CountingEvent e;
  EXPECT_EQ(mixer.CreateBuffer(PcmFormat{44100, 6}, 1200), nullptr);
  EXPECT_EQ(mixer.CreateBuffer(PcmFormat{0, 2}, 400), nullptr);
  EXPECT_EQ(mixer.CreateBuffer(kStereo44, 0), nullptr);
  EXPECT_EQ(mixer.CreateBuffer(kStereo44, 402), nullptr);  // not whole frames
  EXPECT_EQ(mixer.CreateStream(PcmFormat{8000000, 2}), nullptr);
  auto b = mixer.CreateBuffer(kStereo44, 400);
  const plat::AudioNotify outside[] = {{400, &e}};
  const plat::AudioNotify noEvent[] = {{0, nullptr}};
  EXPECT_FALSE(b->SetNotifications(outside, 1));
  EXPECT_FALSE(b->SetNotifications(noEvent, 1));
  EXPECT_FALSE(b->SetNotifications(nullptr, 1));
  EXPECT_TRUE(b->SetNotifications(nullptr, 0));
  b->SetPosition(200);
  b->SetPosition(400);  // outside: ignored
  b->SetPosition(7);    // rounded down to a frame
  EXPECT_EQ(b->Position(), 4u);
}

TEST(AudioMixer, StreamPlaysItsQueueAfterTheBuffersAndGoesSilentWhenDry) {
  AudioMixer mixer;
  auto buffer = mixer.CreateBuffer(kStereo44, 40);
  Fill(*buffer, std::vector<int16_t>(20, 100));
  buffer->Play(true);
  auto s = mixer.CreateStream(PcmFormat{22050, 1});
  ASSERT_NE(s, nullptr);
  std::vector<int16_t> pcm(50, 1000);
  s->Push(pcm.data(), pcm.size());
  EXPECT_EQ(s->QueuedFrames(), 50u);
  EXPECT_EQ(Mix(mixer, 10)[0], 100);  // starts paused
  s->Play();
  auto out = Mix(mixer, 60);
  EXPECT_EQ(out[0], 1100);
  EXPECT_EQ(out[1], 1100);
  EXPECT_EQ(s->QueuedFrames(), 20u);  // two output frames a stream frame
  EXPECT_EQ(s->PlayedFrames(), 30u);
  out = Mix(mixer, 60);
  EXPECT_EQ(out[2 * 39], 1100);
  EXPECT_EQ(out[2 * 40], 100);  // ran dry
  EXPECT_EQ(s->QueuedFrames(), 0u);
  EXPECT_EQ(s->PlayedFrames(), 50u);  // the clock stops while dry
  s->Push(pcm.data(), 10);
  s->SetVolume(-2000);
  EXPECT_EQ(Mix(mixer, 1)[0], 200);
  s->Pause();
  EXPECT_EQ(Mix(mixer, 1)[0], 100);
  s->Clear();
  EXPECT_EQ(s->QueuedFrames(), 0u);
  EXPECT_EQ(s->PlayedFrames(), 0u);
}

TEST(AudioMixer, HandlesOutliveTheMixerAndEndTheirVoice) {
  std::unique_ptr<plat::IAudioBuffer> b;
  {
    AudioMixer mixer;
    b = mixer.CreateBuffer(kStereo44, 400);
    auto gone = mixer.CreateBuffer(kStereo44, 400);
    Fill(*gone, std::vector<int16_t>(200, 500));
    gone->Play(true);
    gone.reset();
    EXPECT_FALSE(mixer.Playing());
    EXPECT_EQ(Mix(mixer, 4)[0], 0);
  }
  b->Play(true);
  EXPECT_TRUE(b->IsPlaying());
}

// A writer fills the half just played on each notification while another
// thread mixes: what the writer wrote reaches the output in order, and a
// thread checker sees the ring handed over through the mixer's lock.
TEST(AudioMixer, WriterThreadFillsHalvesWhileAnotherMixes) {
  AudioMixer mixer;
  plat::EventHub hub(plat::SteadyWaitClock());
  auto start = hub.CreateEvent(false, false);
  auto half = hub.CreateEvent(false, false);
  auto quit = hub.CreateEvent(false, false);
  constexpr uint32_t kHalfFrames = 512;
  auto b = mixer.CreateBuffer(kStereo44, kHalfFrames * 2 * 4);
  const plat::AudioNotify notify[] = {{0, start.get()}, {kHalfFrames * 4, half.get()}};
  ASSERT_TRUE(b->SetNotifications(notify, 2));

  constexpr int kHalves = 40;
  std::atomic<int> written{0};
  plat::Thread writer;
  ASSERT_TRUE(writer.Start(
      [&] {
        plat::IEvent* events[] = {start.get(), half.get(), quit.get()};
        for (;;) {
          const int which = hub.WaitAny(events, 3, plat::kInfinite);
          if (which == 2) return;
          // At the start the second half is written, at the middle the first.
          const uint32_t offset = which == 0 ? kHalfFrames * 4 : 0;
          void* p1 = nullptr;
          uint32_t n1 = 0;
          if (!b->Lock(offset, kHalfFrames * 4, &p1, &n1, nullptr, nullptr)) return;
          const int16_t mark = static_cast<int16_t>(1 + written.load());
          auto* s = static_cast<int16_t*>(p1);
          for (uint32_t i = 0; i < n1 / 2; ++i) s[i] = mark;
          b->Unlock();
          ++written;
        }
      },
      1 << 20));

  b->Play(true);
  std::vector<int16_t> heard;
  std::vector<int16_t> chunk(2 * 64);
  while (written.load() < kHalves) {
    // Half k is mixed once the writer has written it (k writes done), and
    // the start of the next half, which wakes the writer again, only then.
    const size_t reach = (heard.size() / 2 + 64) / kHalfFrames;
    if (static_cast<size_t>(written.load()) < reach) {
      std::this_thread::yield();
      continue;
    }
    mixer.Mix(chunk.data(), 64);
    heard.insert(heard.end(), chunk.begin(), chunk.end());
  }
  quit->Set();
  writer.Join();
  // Half 0 is silence; each later half holds the mark written for it.
  for (size_t h = 1; h * kHalfFrames * 2 < heard.size(); ++h) {
    ASSERT_EQ(heard[h * kHalfFrames * 2], static_cast<int16_t>(h)) << h;
  }
}

}  // namespace
