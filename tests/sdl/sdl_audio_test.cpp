// The real sound device through SDL's disk driver: a generated 440 Hz tone
// in a channel-like buffer (22,050 Hz mono, looping) comes out of SDL's
// callback at 44,100 Hz stereo with its frequency intact.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/support/hang_bound.h"

namespace {

// Sets an environment variable for the length of a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : m_Name(name) {
    if (const char* old = std::getenv(name)) {
      m_Old = old;
      m_bHad = true;
    }
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (m_bHad) {
      setenv(m_Name, m_Old.c_str(), 1);
    } else {
      unsetenv(m_Name);
    }
  }

 private:
  const char* m_Name;
  std::string m_Old;
  bool m_bHad = false;
};

long FileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

TEST(SdlAudio, ToneReachesTheDeviceAtItsFrequency) {
  char path[] = "/tmp/qel-sdl-audio-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  constexpr int kRate = 44100;
  constexpr long kWanted = 4L * kRate;  // a second of output after the tone starts
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", path);
    auto audio = plat::SdlAudio::Open();
    ASSERT_NE(audio, nullptr);
    if (std::strcmp(SDL_GetCurrentAudioDriver(), "disk") != 0) {
      unlink(path);
      GTEST_SKIP() << "SDL's audio was already started with another driver";
    }
    // 440 whole periods in one second of 22,050 frames: the loop is seamless.
    auto b = audio->CreateBuffer(plat::PcmFormat{22050, 1}, 2 * 22050);
    ASSERT_NE(b, nullptr);
    void* p = nullptr;
    uint32_t n = 0;
    ASSERT_TRUE(b->Lock(0, b->Bytes(), &p, &n, nullptr, nullptr));
    auto* s = static_cast<int16_t*>(p);
    for (uint32_t i = 0; i < n / 2; ++i) {
      s[i] = static_cast<int16_t>(std::lround(12000 * std::sin(2 * M_PI * 440 * i / 22050.0)));
    }
    b->Unlock();
    const long before = FileSize(path);
    b->Play(true);
    // SDL writes at the pace of real time; bounded so a broken device fails.
    const auto end = std::chrono::steady_clock::now() + kHangBound;
    while (FileSize(path) < before + kWanted + 16384 && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  unlink(path);
  std::vector<int16_t> out(bytes.size() / 2);
  std::memcpy(out.data(), bytes.data(), out.size() * 2);

  // The device played silence until the tone started.
  size_t first = 0;
  while (first < out.size() && out[first] == 0) ++first;
  first &= ~size_t{1};
  ASSERT_GE(out.size(), first + 2 * kRate) << "the device wrote too little";
  int crossings = 0;
  for (size_t f = 1; f < kRate; ++f) {
    const int16_t a = out[first + 2 * (f - 1)];
    const int16_t b = out[first + 2 * f];
    if ((a < 0) != (b < 0)) ++crossings;
    ASSERT_EQ(out[first + 2 * f + 1], b) << f;  // mono on both sides
  }
  // Two crossings a period over one second.
  EXPECT_NEAR(crossings / 2.0, 440.0, 2.0);
}

// On the dummy driver of CI the platform opens the device once, and its
// callback runs: a playing buffer reaches its notifications.
TEST(SdlAudio, PlatformOpensOneDeviceWhoseCallbackRuns) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  plat::SdlPlatform platform;
  plat::Set(&platform);
  plat::IAudio* audio = plat::Audio();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(plat::Audio(), audio);
  auto b = audio->CreateBuffer(plat::PcmFormat{22050, 2}, 4 * 2205);  // a tenth of a second
  auto start = platform.CreateEvent(false, false);
  auto stop = platform.CreateEvent(false, false);
  const plat::AudioNotify notify[] = {{0, start.get()}, {plat::kNotifyAtStop, stop.get()}};
  ASSERT_TRUE(b->SetNotifications(notify, 2));
  b->Play(false);
  constexpr uint32_t kHangMs = std::chrono::milliseconds(kHangBound).count();
  EXPECT_TRUE(start->Wait(kHangMs));
  EXPECT_TRUE(stop->Wait(kHangMs));
  EXPECT_FALSE(b->IsPlaying());
  b.reset();
  plat::Set(nullptr);
}

}  // namespace
