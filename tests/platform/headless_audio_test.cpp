// The headless sound device on the virtual clock: a refill thread woken by
// each notification runs before the clock goes on, so it sees exact
// positions and times and its data reaches the output in order; the log of
// plays, stops and volumes; what is kept of the output; woken threads that
// sleep or end never hold the clock up.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/system/thread.h"
#include "tests/support/eventually.h"
#include "tests/support/headless_fixture.h"

namespace {

using Kind = plat::AudioChange::Kind;

constexpr plat::PcmFormat kStereo44{44100, 2};
constexpr uint32_t kHalfBytes = 176400;  // one second
constexpr uint32_t kHalfFrames = 44100;

class HeadlessAudioTest : public HeadlessTest {
 protected:
  plat::IAudio& Audio() { return *plat::Audio(); }
  plat::HeadlessAudio& Device() { return *Platform().AudioDevice(); }

  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_NE(plat::Audio(), nullptr);
  }
};

TEST_F(HeadlessAudioTest, RefillThreadSeesExactPositionsAndItsDataIsHeard) {
  auto b = Audio().CreateBuffer(kStereo44, 2 * kHalfBytes);
  ASSERT_NE(b, nullptr);
  std::unique_ptr<plat::IEvent> ev[4];  // start, half, stop, quit
  for (auto& e : ev) e = Platform().CreateEvent(false, false);
  const plat::AudioNotify notify[] = {
      {0, ev[0].get()}, {kHalfBytes, ev[1].get()}, {plat::kNotifyAtStop, ev[2].get()}};
  ASSERT_TRUE(b->SetNotifications(notify, 3));

  struct Seen {
    int which;
    uint32_t time;
    uint32_t position;
  };
  std::vector<Seen> seen;  // the thread's until it is joined
  plat::Thread refill;
  ASSERT_TRUE(refill.Start(
      [&] {
        plat::IEvent* events[] = {ev[0].get(), ev[1].get(), ev[2].get(), ev[3].get()};
        for (;;) {
          const int which = Platform().WaitAny(events, 4, plat::kInfinite);
          if (which == 3) return;
          seen.push_back(Seen{which, Platform().Now(), b->Position()});
          if (which == 2) continue;
          // Slow on purpose: the clock must wait for it.
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          void* p1 = nullptr;
          uint32_t n1 = 0;
          ASSERT_TRUE(b->Lock(which == 0 ? kHalfBytes : 0, kHalfBytes, &p1, &n1, nullptr, nullptr));
          auto* s = static_cast<int16_t*>(p1);
          for (uint32_t i = 0; i < n1 / 2; ++i) s[i] = static_cast<int16_t>(seen.size());
          b->Unlock();
        }
      },
      1 << 20));
  ASSERT_TRUE(Eventually([&] { return Platform().WaitingThreads() == 1; }));

  const uint32_t t0 = Platform().Now();
  b->Play(true);
  Platform().Advance(4500);
  b->Stop();
  Platform().Advance(1);  // the stop is answered before the clock moves
  ev[3]->Set();
  refill.Join();

  const std::vector<std::tuple<int, uint32_t, uint32_t>> expected = {
      {0, t0 + 5, 0},  // the first step
      {1, t0 + 1000, kHalfBytes},
      {0, t0 + 2000, 0},
      {1, t0 + 3000, kHalfBytes},
      {0, t0 + 4000, 0},
      {2, t0 + 4500, 22050 * 4},  // stopped 4.5 s in: a quarter into the ring
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(std::make_tuple(seen[i].which, seen[i].time, seen[i].position), expected[i]) << i;
  }
  // Second k of the output holds what the thread wrote k-th (the first is the
  // buffer's own silence), and nothing after the stop.
  const auto out = Device().Output();
  ASSERT_EQ(Device().OutputStart(), 0u);
  ASSERT_EQ(out.size(), 2u * (4501 * 441 / 10));
  for (size_t f = 0; f < 198450; f += 441) {
    ASSERT_EQ(out[2 * f], static_cast<int16_t>(f / kHalfFrames)) << f;
  }
  EXPECT_EQ(out[2 * 198450], 0);
  EXPECT_EQ(Device().StalledSettles(), 0);
}

TEST_F(HeadlessAudioTest, LogsPlaysStopsAndVolumesOnTheVirtualClock) {
  auto b = Audio().CreateBuffer(kStereo44, 88200);  // half a second
  const uint32_t t0 = Platform().Now();
  b->SetVolume(-600);
  b->Play(false);
  Platform().Advance(200);
  b->SetVolume(-12000);  // clamped
  Platform().Advance(800);
  EXPECT_FALSE(b->IsPlaying());
  auto s = Audio().CreateStream(plat::PcmFormat{48000, 2});
  s->Play();
  s->Pause();

  const auto log = Device().Changes();
  struct Entry {
    uint32_t time;
    Kind kind;
    const void* voice;
    int32_t volume;
  };
  const std::vector<Entry> expected = {
      {t0, Kind::Volume, b.get(), -600},          {t0, Kind::Play, b.get(), -600},
      {t0 + 200, Kind::Volume, b.get(), -10000},  {t0 + 500, Kind::Stop, b.get(), -10000},
      {t0 + 1000, Kind::Play, s.get(), 0},        {t0 + 1000, Kind::Stop, s.get(), 0},
  };
  ASSERT_EQ(log.size(), expected.size());
  for (size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].time, expected[i].time) << i;
    EXPECT_EQ(log[i].kind, expected[i].kind) << i;
    EXPECT_EQ(log[i].voice, expected[i].voice) << i;
    EXPECT_EQ(log[i].volume, expected[i].volume) << i;
  }
}

TEST_F(HeadlessAudioTest, KeepsTheOutputOfEveryClockMoveUntilTold) {
  auto b = Audio().CreateBuffer(kStereo44, 400);
  std::vector<int16_t> tone(200, 1234);
  void* p1 = nullptr;
  uint32_t n1 = 0;
  ASSERT_TRUE(b->Lock(0, 400, &p1, &n1, nullptr, nullptr));
  std::memcpy(p1, tone.data(), n1);
  b->Unlock();

  Platform().Advance(100);  // silence, mixed at once
  b->Play(true);
  Platform().Sleep(10);
  Platform().WaitForEvents(10);
  Platform().SetNow(Platform().Now() + 80);
  EXPECT_EQ(Device().FramesMixed(), 200u * 441 / 10);
  auto out = Device().Output();
  ASSERT_EQ(out.size(), 2u * 8820);
  EXPECT_EQ(out[2 * 4409], 0);
  EXPECT_EQ(out[2 * 4410], 1234);
  EXPECT_EQ(out.back(), 1234);

  Platform().SetNow(Platform().Now() + 3600000);  // a jump: not heard
  EXPECT_EQ(Device().FramesMixed(), 8820u);
  Device().ClearRecording();
  EXPECT_TRUE(Device().Output().empty());
  EXPECT_TRUE(Device().Changes().empty());
  EXPECT_EQ(Device().OutputStart(), 8820u);
  Device().SetRecording(false);
  Platform().Advance(10);
  b->SetVolume(-100);
  EXPECT_TRUE(Device().Output().empty());
  EXPECT_TRUE(Device().Changes().empty());
  Device().SetRecording(true);
  Platform().Advance(10);
  EXPECT_EQ(Device().OutputStart(), 8820u + 441);
  EXPECT_EQ(Device().Output().size(), 2u * 441);
}

// A refill thread started just before its buffer plays may not be waiting
// yet when the first notification fires: the clock waits for it all the same.
TEST_F(HeadlessAudioTest, AThreadNotYetWaitingHoldsTheClockUntilItTakesItsNotification) {
  auto b = Audio().CreateBuffer(kStereo44, 2 * kHalfBytes);
  ASSERT_NE(b, nullptr);
  std::unique_ptr<plat::IEvent> start = Platform().CreateEvent(false, false);
  const plat::AudioNotify notify[] = {{0, start.get()}};
  ASSERT_TRUE(b->SetNotifications(notify, 1));
  uint32_t seenAt = 0;
  plat::Thread late;
  ASSERT_TRUE(late.Start(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        start->Wait(plat::kInfinite);
        seenAt = Platform().Now();
      },
      1 << 20));
  const uint32_t t0 = Platform().Now();
  b->Play(false);
  Platform().Advance(50);
  late.Join();
  EXPECT_EQ(seenAt, t0 + 5);
  EXPECT_EQ(Device().StalledSettles(), 0);
}

TEST_F(HeadlessAudioTest, WokenThreadsThatSleepOrEndNeverHoldTheClock) {
  std::unique_ptr<plat::IAudioBuffer> b[2];
  std::unique_ptr<plat::IEvent> stop[2];
  for (int i = 0; i < 2; ++i) {
    b[i] = Audio().CreateBuffer(kStereo44, 4410 * 4);  // a tenth of a second
    stop[i] = Platform().CreateEvent(false, false);
    const plat::AudioNotify n[] = {{plat::kNotifyAtStop, stop[i].get()}};
    ASSERT_TRUE(b[i]->SetNotifications(n, 1));
  }
  plat::Thread sleeper, ender;
  uint32_t sleptAt = 0;
  ASSERT_TRUE(sleeper.Start(
      [&] {
        stop[0]->Wait(plat::kInfinite);
        sleptAt = Platform().Now();
        Platform().Sleep(10);
      },
      1 << 20));
  ASSERT_TRUE(ender.Start([&] { stop[1]->Wait(plat::kInfinite); }, 1 << 20));
  ASSERT_TRUE(Eventually([&] { return Platform().WaitingThreads() == 2; }));

  const uint32_t t0 = Platform().Now();
  b[0]->Play(false);
  b[1]->Play(false);
  Platform().Advance(200);  // both end in the same mix
  sleeper.Join();
  ender.Join();
  EXPECT_EQ(sleptAt, t0 + 100);
  EXPECT_EQ(Platform().Now(), t0 + 210);
  EXPECT_EQ(Device().StalledSettles(), 0);
}

// A thread that works to the clock (a movie's frame step every 30 ms) does
// each step at its own moment however long the step takes in real time: the
// clock waits at each of its time-outs until it waits again.
TEST_F(HeadlessAudioTest, AWaitOnTheClockHoldsTheClockAtEachTimeOutUntilTheStepIsDone) {
  Audio();
  std::unique_ptr<plat::IEvent> stop = Platform().CreateEvent(true, false);
  std::vector<uint32_t> steps;
  plat::Thread worker;
  ASSERT_TRUE(worker.Start(
      [&] {
        plat::IEvent* const events[] = {stop.get()};
        while (Platform().WaitAnyOnClock(events, 1, 30) != 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(15));  // a slow frame
          steps.push_back(Platform().Now());
        }
      },
      1 << 20));
  ASSERT_TRUE(Eventually([&] { return Platform().WaitingThreads() == 1; }));
  const uint32_t t0 = Platform().Now();
  Platform().Advance(100);
  for (int i = 0; i < 20; ++i) Platform().Sleep(10);
  stop->Set();
  worker.Join();
  std::vector<uint32_t> expected;
  for (uint32_t t = t0 + 30; t <= t0 + 300; t += 30) expected.push_back(t);
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(Platform().ClockStalls(), 0u);
}

// The same thread parked on its gate without a time-out (a movie before it
// plays) and opened by a set steps at the moment of the set, however late
// the machine lets it run.
TEST_F(HeadlessAudioTest, AWaitOnTheClockOpenedByASetHoldsTheClockUntilTheStepIsDone) {
  Audio();
  std::unique_ptr<plat::IEvent> stop = Platform().CreateEvent(true, false);
  std::unique_ptr<plat::IEvent> gate = Platform().CreateEvent(false, false);
  std::vector<uint32_t> steps;
  plat::Thread worker;
  ASSERT_TRUE(worker.Start(
      [&] {
        plat::IEvent* const events[] = {stop.get(), gate.get()};
        while (Platform().WaitAnyOnClock(events, 2, plat::kInfinite) != 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(15));  // a slow frame
          steps.push_back(Platform().Now());
        }
      },
      1 << 20));
  ASSERT_TRUE(Eventually([&] { return Platform().WaitingThreads() == 1; }));
  const uint32_t t0 = Platform().Now();
  for (int i = 0; i < 2; ++i) {
    gate->Set();
    Platform().Advance(40);
  }
  stop->Set();
  worker.Join();
  EXPECT_EQ(steps, (std::vector<uint32_t>{t0, t0 + 40}));
  EXPECT_EQ(Platform().ClockStalls(), 0u);
}

}  // namespace
