// The channels on a device whose notifications the test fires by hand: what
// each refill writes into which half, the loops, the end and its single
// post, the stops, the start-up failures and the stale notifications.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/arc.h"
#include "frame/sjis_text.h"
#include "platform/text/sjis.h"
#include "sound/sound.h"
#include "sound/sound_calls.h"
#include "sound/sound_levels.h"
#include "tests/sound/channel_fake_audio.h"
#include "tests/support/aos_writer.h"
#include "tests/support/eventually.h"
#include "tests/support/ogg_writer.h"
#include "tests/support/pcm_tone.h"
#include "tests/support/wave_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kEffectHalf = 88200;  // one second of 22,050 Hz stereo

// Bytes that never repeat within a few seconds and are never all zero.
std::vector<uint8_t> Pattern(size_t bytes) {
  std::vector<uint8_t> p(bytes);
  for (size_t i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(1 + (i * 7 + i / 251) % 255);
  return p;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& v, size_t from, size_t to) {
  return std::vector<uint8_t>(v.begin() + from, v.begin() + to);
}

std::vector<uint8_t> Zeros(size_t n) { return std::vector<uint8_t>(n, 0); }

class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pPlatform = std::make_unique<FakeAudioPlatform>();
    m_pPlatform->OnUnexpectedBox([](const plat::HeadlessPlatform::Box& box) {
      ADD_FAILURE() << "unexpected message box: caption \"" << plat::SjisToUtf8(box.caption)
                    << "\", text \"" << plat::SjisToUtf8(box.text) << "\"";
    });
    plat::Set(m_pPlatform.get());
    plat::WindowDesc desc;
    desc.className = "QEL";
    desc.width = 1024;
    desc.height = 600;
    desc.proc = [](HWND, uint32_t, WPARAM, LPARAM) -> LRESULT { return 0; };
    m_hWnd = m_pPlatform->CreateWindow(desc);
    ASSERT_NE(m_hWnd, nullptr);

    std::string pattern = (fs::temp_directory_path() / "qel-channel-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_Dir = pattern + "/";

    g_nBgmLevel = g_nVoiceLevel = g_nSeLevel = 0;
    g_nBgmMode = g_nEnvMode = g_nSeMode = 0;
    g_nSpeaker = 0;
    std::memset(g_anSpeakerLevel, 0, sizeof g_anSpeakerLevel);
    g_SoundCalls = CSoundCalls{};
  }

  void TearDown() override {
    g_Sound.Release();
    g_bSoundEnabled = 0;
    g_SoundCalls = CSoundCalls{};
    g_pCvArc = nullptr;
    std::error_code ec;
    fs::remove_all(m_Dir, ec);
    plat::Set(nullptr);
    m_pPlatform.reset();
  }

  bool StartSound() {
    g_bSoundEnabled = g_Sound.Init(m_hWnd);
    return g_bSoundEnabled == 1;
  }

  FakeAudioBuffer& Buffer(int channel) { return *m_pPlatform->m_Audio.m_Buffers.at(channel); }

  // Playing reaches the start (0) or the middle (1) of the buffer; returns
  // once the channel's thread has taken the notification.
  void Reach(int channel, int notification) {
    CSoundChannel& ch = g_Sound.m_aChannel[channel];
    const uint32_t before = ch.m_nWakes;
    Buffer(channel).Reach(notification == 0 ? 0 : ch.m_nBufferBytes / 2);
    ASSERT_TRUE(Eventually([&] { return ch.m_nWakes != before; }));
  }

  std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = m_Dir + name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  std::string WriteWave(const std::string& name, int rate, int channels, const std::vector<uint8_t>& data) {
    const std::string path = m_Dir + name;
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    wave::Form form;
    form.rate = static_cast<uint32_t>(rate);
    form.channels = static_cast<uint16_t>(channels);
    form.data = data;
    const std::vector<uint8_t> bytes = wave::Build(form);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // The end messages posted so far, taken from the queue.
  std::vector<plat::Message> Ends() {
    std::vector<plat::Message> ends;
    plat::Message m;
    while (m_pPlatform->PeekMessage(&m)) {
      if (m.message == kSoundEndedMessage) ends.push_back(m);
    }
    return ends;
  }

  std::unique_ptr<FakeAudioPlatform> m_pPlatform;
  HWND m_hWnd = nullptr;
  std::string m_Dir;
};

TEST_F(ChannelTest, VolumeCurve) {
  struct Case {
    int level;
    int32_t volume;
  };
  for (const Case& c : {Case{0, 0}, Case{10, -30}, Case{50, -750}, Case{99, -2940}, Case{100, -10000},
                        Case{101, -3060}}) {
    EXPECT_EQ(LevelVolume(c.level), c.volume) << "level " << c.level;
  }
  EXPECT_LT(LevelVolume(1 << 20), -10000);  // a square past 32 bits stays very quiet
  EXPECT_EQ(ScaleVolume(-10000), -10000);
  EXPECT_EQ(ScaleVolume(-10001), -3000);
}

TEST_F(ChannelTest, WithoutDeviceSoundStaysOffAndEveryCallIsANoOp) {
  m_pPlatform->m_bHasDevice = false;
  m_pPlatform->ExpectBox(IDOK);
  EXPECT_FALSE(StartSound());
  const auto boxes = m_pPlatform->Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, SjisText(u8"DirectSoundが使用できません。"));
  EXPECT_EQ(boxes[0].caption, SjisText(u8"警告"));
  EXPECT_EQ(boxes[0].owner, m_hWnd);

  const std::string path = WriteWave("a.wav", 22050, 2, Pattern(4000));
  for (int channel : {0, 2, 5}) {
    EXPECT_EQ(g_Sound.Play(channel, path.c_str()), 0);
    EXPECT_EQ(g_Sound.FillHalf(channel, 0), 0);
    EXPECT_EQ(g_Sound.Stop(channel), 0);
    EXPECT_FALSE(g_Sound.IsBusy(channel));
  }
  g_Sound.Release();
}

TEST_F(ChannelTest, ChannelsHaveTheirFormatsLevelsAndNotifications) {
  g_nBgmLevel = 10;
  g_nVoiceLevel = 50;
  g_nSeLevel = 99;
  ASSERT_TRUE(StartSound());
  ASSERT_EQ(m_pPlatform->m_Audio.m_Buffers.size(), 19u);
  for (int i = 0; i < kSoundChannels; ++i) {
    SCOPED_TRACE(i);
    const plat::PcmFormat f = Buffer(i).Format();
    const int rate = i == 0 || i == 2 ? 44100 : 22050;
    const int channels = i == 2 ? 1 : 2;
    EXPECT_EQ(f.rate, rate);
    EXPECT_EQ(f.channels, channels);
    const uint32_t bytes = i == 0 ? 352800 : 176400;
    EXPECT_EQ(Buffer(i).Bytes(), bytes);
    EXPECT_EQ(g_Sound.m_aChannel[i].m_nBufferBytes, bytes);
    const int level = i == 0 ? 10 : i == 2 ? 50 : 99;
    EXPECT_EQ(g_Sound.m_aChannel[i].m_nLevel, level);
    EXPECT_EQ(Buffer(i).Volume(), LevelVolume(level));
    const auto& n = Buffer(i).Notifications();
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(n[0].offset, 0u);
    EXPECT_EQ(n[1].offset, bytes / 2);
    EXPECT_EQ(n[2].offset, plat::kNotifyAtStop);
  }
}

// The first failure is reported with its own message and the general one;
// the channels made before it still end with the teardown.
TEST_F(ChannelTest, AFailedChannelEndsTheStart) {
  struct Case {
    bool buffer;
    const char8_t* own;
  };
  for (const Case& c : {Case{true, u8"セカンダリ DirectSoundBuffer オブジェクトの生成に失敗しました。"},
                        Case{false, u8"DirectSoundNotify オブジェクトの通知設定に失敗しました。"}}) {
    m_pPlatform->m_Audio.m_Buffers.clear();
    (c.buffer ? m_pPlatform->m_Audio.m_nRefuseBuffer : m_pPlatform->m_Audio.m_nRefuseNotify) = 5;
    const size_t seen = m_pPlatform->Boxes().size();
    m_pPlatform->ExpectBox(IDOK);
    m_pPlatform->ExpectBox(IDOK);
    EXPECT_FALSE(StartSound());
    const auto boxes = m_pPlatform->Boxes();
    ASSERT_EQ(boxes.size(), seen + 2);
    EXPECT_EQ(boxes[seen].text, SjisText(c.own));
    EXPECT_EQ(boxes[seen].caption, SjisText(u8"警告"));
    EXPECT_EQ(boxes[seen + 1].text, SjisText(u8"DirectSoundのセカンダリバッファ生成に失敗しました。"));
    EXPECT_EQ(boxes[seen + 1].caption, SjisText(u8"デバッグ"));
    EXPECT_EQ(g_Sound.m_aChannel[5].m_pBuffer, nullptr);
    EXPECT_NE(g_Sound.m_aChannel[4].m_pBuffer, nullptr);
    g_Sound.Release();
    EXPECT_EQ(g_Sound.m_aChannel[4].m_pBuffer, nullptr);
    m_pPlatform->m_Audio.m_nRefuseBuffer = m_pPlatform->m_Audio.m_nRefuseNotify = -1;
  }
}

// A file that is missing fails silently; one that is there but cannot be
// read says so, a WAVE as an Ogg.
TEST_F(ChannelTest, PlayRefusesNamesItCannotRead) {
  ASSERT_TRUE(StartSound());
  struct Case {
    std::string name;
    const char8_t* text;  // null: no message
    const char8_t* caption;
  };
  const std::string damaged = WriteFile("damaged.wav", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'});
  const std::string notOgg = WriteFile("damaged.ogg", Pattern(3000));
  const std::vector<Case> cases = {
      {"noextension", u8"不正なBGMが指定されました。", u8"デバッグ"},
      {"tune.mp3", nullptr, nullptr},
      {m_Dir + "missing.wav", nullptr, nullptr},
      {m_Dir + "missing.ogg", nullptr, nullptr},
      {damaged, u8"PCMデータのオープンに失敗しました。", u8"エラー"},
      {notOgg, u8"PCMデータのオープンに失敗しました。", u8"エラー"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool other = c.name == "tune.mp3";
    if (c.text != nullptr || other) m_pPlatform->ExpectBox(IDOK);
    const size_t seen = m_pPlatform->Boxes().size();
    EXPECT_EQ(g_Sound.Play(5, c.name.c_str()), 0);
    EXPECT_FALSE(g_Sound.IsBusy(5));
    const auto boxes = m_pPlatform->Boxes();
    if (c.text != nullptr) {
      ASSERT_EQ(boxes.size(), seen + 1);
      EXPECT_EQ(boxes[seen].text, SjisText(c.text));
      EXPECT_EQ(boxes[seen].caption, SjisText(c.caption));
    } else if (other) {
      ASSERT_EQ(boxes.size(), seen + 1);
      EXPECT_EQ(boxes[seen].text,
                SjisText(u8"指定サウンドファイル：") + "tune.mp3" + SjisText(u8" は不正なファイルです。"));
    } else {
      EXPECT_EQ(boxes.size(), seen);
    }
  }
}

// A WAVE member is read from its archive alone, never as a file of its name
// in the working folder; a damaged one says so, a missing one is silent.
TEST_F(ChannelTest, WaveMembersAreReadFromTheirArchive) {
  ASSERT_TRUE(StartSound());
  const auto data = Pattern(kEffectHalf / 2);
  wave::Form form;
  form.data = data;
  std::vector<uint8_t> archive;
  ASSERT_TRUE(aos::BuildArchive("SE.AOS", {{"bell.wav", wave::Build(form)}, {"bad.wav", Pattern(40)}}, &archive));
  CArc arc;
  ASSERT_EQ(arc.Open(WriteFile("SE.AOS", archive), 0), 1);
  CSoundChannel& ch = g_Sound.m_aChannel[5];
  ch.m_pArc = &arc;
  ASSERT_EQ(g_Sound.Play(5, "bell.wav"), 1);
  EXPECT_STREQ(ch.m_szName, "bell.wav");
  EXPECT_EQ(Buffer(5).Half(0), Concat({data, Zeros(kEffectHalf / 2)}));
  ASSERT_EQ(g_Sound.Stop(5), 1);
  EXPECT_EQ(ch.m_pArc, nullptr);  // the next loose file is a file

  ch.m_pArc = &arc;
  EXPECT_EQ(g_Sound.Play(5, "none.wav"), 0);
  EXPECT_TRUE(m_pPlatform->Boxes().empty());
  m_pPlatform->ExpectBox(IDOK);
  EXPECT_EQ(g_Sound.Play(5, "bad.wav"), 0);
  ASSERT_EQ(m_pPlatform->Boxes().size(), 1u);
  EXPECT_EQ(m_pPlatform->Boxes()[0].text, SjisText(u8"PCMデータのオープンに失敗しました。"));
  EXPECT_FALSE(g_Sound.IsBusy(5));
  ch.m_pArc = nullptr;
}

// A 2.5-second effect: one second a refill, the rest of the third second
// silent, then a silent half, then the end posted once with the channel muted.
TEST_F(ChannelTest, AnEffectStreamsByHalvesAndEndsOnce) {
  ASSERT_TRUE(StartSound());
  const auto data = Pattern(2 * kEffectHalf + kEffectHalf / 2);
  const std::string path = WriteWave("se/bell.wav", 22050, 2, data);
  ASSERT_EQ(g_Sound.Play(5, (m_Dir + "se\\bell.wav").c_str()), 1);
  CSoundChannel& ch = g_Sound.m_aChannel[5];
  EXPECT_STREQ(ch.m_szName, "bell.wav");  // a loose file by its name after the folders
  EXPECT_TRUE(Buffer(5).IsPlaying());
  EXPECT_EQ(Buffer(5).Half(0), Slice(data, 0, kEffectHalf));
  EXPECT_EQ(Buffer(5).Half(1), Zeros(kEffectHalf));

  Reach(5, 0);
  EXPECT_EQ(Buffer(5).Half(1), Slice(data, kEffectHalf, 2 * kEffectHalf));
  EXPECT_EQ(ch.m_nEndHalf, -1);
  Reach(5, 1);
  EXPECT_EQ(Buffer(5).Half(0), Concat({Slice(data, 2 * kEffectHalf, data.size()), Zeros(kEffectHalf / 2)}));
  EXPECT_EQ(ch.m_nEndHalf, 0);
  Reach(5, 0);  // the end half plays: the half after it is silent
  EXPECT_EQ(Buffer(5).Half(1), Zeros(kEffectHalf));
  EXPECT_TRUE(Ends().empty());

  Reach(5, 1);  // the end half has been heard
  auto ends = Ends();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].hwnd, m_hWnd);
  EXPECT_EQ(ends[0].wParam, 5u);
  EXPECT_TRUE(g_Sound.IsCurrentEnd(ends[0].wParam, ends[0].lParam));
  EXPECT_EQ(ch.m_bEndPosted, 1);
  EXPECT_EQ(Buffer(5).Volume(), plat::kVolumeSilent);
  for (int n : {0, 1, 0}) Reach(5, n);
  EXPECT_TRUE(Ends().empty());
  EXPECT_TRUE(g_Sound.IsBusy(5));  // muted and looping until the main thread stops it
}

// Only channels 0, 1 and 3 loop, each by its own kind's mode. A looped
// sound shorter than a half is repeated inside the half that meets its end.
TEST_F(ChannelTest, OnlyTheKindsLoopChannelsRewind) {
  struct Case {
    int channel;
    std::atomic<int>* mode;
    bool loops;
  };
  ASSERT_TRUE(StartSound());
  const auto sound = Pattern(10000);
  for (const Case& c : {Case{3, &g_nSeMode, true}, Case{4, &g_nSeMode, false}, Case{1, &g_nEnvMode, true},
                        Case{1, &g_nSeMode, false}, Case{2, &g_nSeMode, false}}) {
    SCOPED_TRACE(c.channel);
    g_nBgmMode = g_nEnvMode = g_nSeMode = 0;
    *c.mode = 2;
    const plat::PcmFormat f = Buffer(c.channel).Format();
    const uint32_t h = Buffer(c.channel).Bytes() / 2;
    const std::string path = WriteWave("short.wav", f.rate, f.channels, sound);
    ASSERT_EQ(g_Sound.Play(c.channel, path.c_str()), 1);
    if (c.loops) {
      EXPECT_EQ(Buffer(c.channel).Half(0), Concat({sound, sound, Zeros(h - 20000)}));
      for (int n : {0, 1, 0, 1, 0}) {
        Reach(c.channel, n);
        EXPECT_EQ(Buffer(c.channel).Half(1 - n), Concat({sound, Zeros(h - 10000)}));
      }
      EXPECT_EQ(g_Sound.m_aChannel[c.channel].m_nEndHalf, -1);
      EXPECT_TRUE(Ends().empty());
    } else {
      EXPECT_EQ(Buffer(c.channel).Half(0), Concat({sound, Zeros(h - 10000)}));
      EXPECT_EQ(g_Sound.m_aChannel[c.channel].m_nEndHalf, 0);
      Reach(c.channel, 0);
      Reach(c.channel, 1);
      EXPECT_EQ(Ends().size(), 1u);
    }
    EXPECT_EQ(g_Sound.Stop(c.channel), 1);
  }
}

// The refill that meets the end asks the kind's mode as it stands then, not
// as it stood when the sound started.
TEST_F(ChannelTest, TheLoopRuleIsTheModeAtTheRefill) {
  ASSERT_TRUE(StartSound());
  const auto data = Pattern(kEffectHalf + kEffectHalf / 2);
  const std::string path = WriteWave("e.wav", 22050, 2, data);
  for (const int from : {2, 1}) {
    SCOPED_TRACE(from);
    g_nSeMode = from;
    ASSERT_EQ(g_Sound.Play(3, path.c_str()), 1);
    g_nSeMode = 3 - from;
    Reach(3, 0);
    const auto rest = Slice(data, kEffectHalf, data.size());
    if (from == 2) {
      EXPECT_EQ(Buffer(3).Half(1), Concat({rest, Zeros(kEffectHalf / 2)}));
      EXPECT_EQ(g_Sound.m_aChannel[3].m_nEndHalf, 1);
    } else {
      EXPECT_EQ(Buffer(3).Half(1), Concat({rest, Slice(data, 0, kEffectHalf / 2)}));
      EXPECT_EQ(g_Sound.m_aChannel[3].m_nEndHalf, -1);
    }
    EXPECT_EQ(g_Sound.Stop(3), 1);
  }
}

// The Ogg reader loops as the WAVE one: the short sound twice in the first
// half, then once in every half, each time followed by silence.
TEST_F(ChannelTest, AShortOggLoopsLikeAWave) {
  ASSERT_TRUE(StartSound());
  g_nSeMode = 2;
  const std::vector<uint8_t> file = EncodeOgg(PcmTone(2, 22050, 2500), 2, 22050);
  OggPcm decoded;
  ASSERT_TRUE(DecodeOgg(file, &decoded));
  const std::vector<uint8_t>& sound = decoded.bytes;
  ASSERT_EQ(sound.size(), 10000u);
  const std::string path = m_Dir + "loop.ogg";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                static_cast<std::streamsize>(file.size()));
  ASSERT_EQ(g_Sound.Play(3, path.c_str()), 1);
  EXPECT_EQ(Buffer(3).Half(0), Concat({sound, sound, Zeros(kEffectHalf - 20000)}));
  for (int n : {0, 1, 0}) {
    Reach(3, n);
    EXPECT_EQ(Buffer(3).Half(1 - n), Concat({sound, Zeros(kEffectHalf - 10000)}));
  }
  EXPECT_TRUE(Ends().empty());
}

// Music loops with no gap: the refill that meets the end rewinds and goes on
// in the same half.
TEST_F(ChannelTest, LoopedMusicJoinsInsideAHalf) {
  ASSERT_TRUE(StartSound());
  g_nBgmMode = 2;
  const uint32_t h = 176400;
  const auto tune = Pattern(h + h / 4);
  const std::string path = WriteWave("tune.wav", 44100, 2, tune);
  ASSERT_EQ(g_Sound.Play(0, path.c_str()), 1);
  EXPECT_EQ(Buffer(0).Half(0), Slice(tune, 0, h));
  Reach(0, 0);
  EXPECT_EQ(Buffer(0).Half(1), Concat({Slice(tune, h, tune.size()), Slice(tune, 0, 3 * h / 4)}));
  Reach(0, 1);
  EXPECT_EQ(Buffer(0).Half(0), Concat({Slice(tune, 3 * h / 4, tune.size()), Slice(tune, 0, h / 2)}));
}

// Looped ambience of 44.1 kHz on its 22,050 Hz channel: a sine of whole
// periods comes out whole across the join, as the converter goes on from the
// end into the start (a 1.3-second loop: a join at frame 28,665 of the first
// two halves).
TEST_F(ChannelTest, ConvertedLoopsJoinSeamlessly) {
  ASSERT_TRUE(StartSound());
  g_nEnvMode = 2;
  constexpr double kHz = 490, kAmplitude = 12000;  // 90 frames a period at 44.1 kHz
  constexpr size_t kFrames = 57330;
  std::vector<int16_t> sine(kFrames * 2);
  auto at = [&](double t) { return static_cast<int>(std::lround(kAmplitude * std::sin(2 * M_PI * kHz * t))); };
  for (size_t i = 0; i < kFrames; ++i) sine[2 * i] = sine[2 * i + 1] = static_cast<int16_t>(at(double(i) / 44100));
  ASSERT_EQ(g_Sound.Play(1, WriteWave("surf.wav", 44100, 2, wave::Bytes16(sine)).c_str()), 1);
  std::vector<uint8_t> heard = Buffer(1).Half(0);
  Reach(1, 0);
  const std::vector<uint8_t> second = Buffer(1).Half(1);
  heard.insert(heard.end(), second.begin(), second.end());
  int worst = 0;
  for (size_t k = 64; k < heard.size() / 4; ++k) {  // the very start rings a little
    int16_t v;
    std::memcpy(&v, heard.data() + 4 * k, 2);
    worst = std::max(worst, std::abs(v - at(double(k) / 22050)));
  }
  EXPECT_LE(worst, 8);
}

TEST_F(ChannelTest, NotificationsOfAnIdleChannelDoNothing) {
  ASSERT_TRUE(StartSound());
  const int unlocks = Buffer(7).Unlocks();
  for (int n : {0, 1, 0}) Reach(7, n);
  EXPECT_EQ(Buffer(7).Unlocks(), unlocks);
  EXPECT_EQ(Buffer(7).Half(0), Zeros(kEffectHalf));
  EXPECT_TRUE(Ends().empty());
}

// A notification left over from before a play, or taken twice, would refill
// a half twice and skip a second of the sound.
TEST_F(ChannelTest, StaleNotificationsDoNotRefillTwice) {
  ASSERT_TRUE(StartSound());
  const auto data = Pattern(4 * kEffectHalf);
  const std::string path = WriteWave("long.wav", 22050, 2, data);
  ASSERT_EQ(g_Sound.Play(6, path.c_str()), 1);
  const int unlocks = Buffer(6).Unlocks();
  Reach(6, 1);  // the middle before the start: left over
  EXPECT_EQ(Buffer(6).Unlocks(), unlocks);
  Reach(6, 0);
  Reach(6, 0);  // twice
  EXPECT_EQ(Buffer(6).Unlocks(), unlocks + 1);
  EXPECT_EQ(Buffer(6).Half(1), Slice(data, kEffectHalf, 2 * kEffectHalf));
  Reach(6, 1);
  EXPECT_EQ(Buffer(6).Half(0), Slice(data, 2 * kEffectHalf, 3 * kEffectHalf));

  // Stopped and played anew, it starts again from the first second.
  ASSERT_EQ(g_Sound.Stop(6), 1);
  ASSERT_EQ(g_Sound.Play(6, path.c_str()), 1);
  Reach(6, 1);
  EXPECT_EQ(Buffer(6).Half(0), Slice(data, 0, kEffectHalf));
  Reach(6, 0);
  EXPECT_EQ(Buffer(6).Half(1), Slice(data, kEffectHalf, 2 * kEffectHalf));
}

// A stop mutes before it stops, waits for the thread, and leaves the kind's
// volume (not the speaker's) on a silent buffer; the source is closed, so
// the channel plays again.
TEST_F(ChannelTest, StopReturnsTheChannelToIdle) {
  g_nVoiceLevel = 40;
  g_nSpeaker = 3;
  g_anSpeakerLevel[3] = 50;
  ASSERT_TRUE(StartSound());
  const std::string path = WriteWave("aa001.wav", 44100, 1, Pattern(3 * 88200));
  ASSERT_EQ(g_Sound.Play(2, path.c_str()), 1);
  EXPECT_EQ(g_Sound.m_aChannel[2].m_nLevel, 70);  // 40 + 60 * 50 / 100
  EXPECT_EQ(Buffer(2).Volume(), LevelVolume(70));
  Reach(2, 0);

  const size_t volumes = Buffer(2).Volumes().size();
  ASSERT_EQ(g_Sound.Stop(2), 1);
  EXPECT_FALSE(Buffer(2).IsPlaying());
  EXPECT_FALSE(g_Sound.IsBusy(2));
  const auto log = Buffer(2).Volumes();
  ASSERT_EQ(log.size(), volumes + 2);
  EXPECT_EQ(log[volumes], plat::kVolumeSilent);
  EXPECT_EQ(log[volumes + 1], LevelVolume(40));
  EXPECT_EQ(g_Sound.m_aChannel[2].m_nLevel, 70);
  EXPECT_EQ(Buffer(2).Half(0), Zeros(88200));
  EXPECT_EQ(Buffer(2).Half(1), Zeros(88200));
  EXPECT_EQ(g_Sound.m_aChannel[2].m_nEndHalf, -1);
  EXPECT_EQ(g_Sound.Stop(2), 1);  // idle: nothing to do
  ASSERT_EQ(g_Sound.Play(2, path.c_str()), 1);
  EXPECT_EQ(Buffer(2).Half(0), Slice(Pattern(88200), 0, 88200));
}

// The mouth animation is reset when the voice is stopped after its end was
// posted (or marked so by the caller), and for no other channel.
TEST_F(ChannelTest, StoppingAnEndedVoiceResetsTheMouths) {
  static int resets;
  resets = 0;
  g_SoundCalls.ResetVoiceSyncFrames = [] { ++resets; };
  ASSERT_TRUE(StartSound());
  const std::string voice = WriteWave("v.wav", 44100, 1, Pattern(1000));
  const std::string effect = WriteWave("e.wav", 22050, 2, Pattern(1000));
  struct Case {
    int channel;
    const std::string* path;
    bool marked;  // the caller sets the flag before stopping
    bool ended;
    int resets;
  };
  for (const Case& c : {Case{2, &voice, false, false, 0}, Case{2, &voice, true, false, 1},
                        Case{2, &voice, false, true, 1}, Case{5, &effect, false, true, 0}}) {
    resets = 0;
    ASSERT_EQ(g_Sound.Play(c.channel, c.path->c_str()), 1);
    if (c.ended) {
      Reach(c.channel, 0);
      Reach(c.channel, 1);
      ASSERT_EQ(Ends().size(), 1u);
    }
    if (c.marked) g_Sound.m_aChannel[c.channel].m_bEndPosted = 1;
    ASSERT_EQ(g_Sound.Stop(c.channel), 1);
    EXPECT_EQ(resets, c.resets) << "channel " << c.channel;
    EXPECT_EQ(g_Sound.m_aChannel[c.channel].m_bEndPosted, 0);
  }
}

// The voice archive is closed by the voice channel's thread after every
// stop of a playing voice; the stop returns once it is closed.
TEST_F(ChannelTest, TheVoiceArchiveIsClosedAfterEachVoice) {
  struct ClosingArc : CArc {
    int Close() override {
      ++closes;
      closedOnMain = plat::Get().OnMainThread();
      return CArc::Close();
    }
    std::atomic<int> closes{0};
    std::atomic<bool> closedOnMain{true};
  };
  ClosingArc arc;
  ASSERT_TRUE(StartSound());
  const std::string path = WriteWave("v.wav", 44100, 1, Pattern(1000));
  ASSERT_EQ(g_Sound.Play(2, path.c_str()), 1);
  g_pCvArc = &arc;
  const int before = arc.closes;  // the archive's own destructor closes it too
  ASSERT_EQ(g_Sound.Stop(2), 1);
  EXPECT_EQ(arc.closes, before + 1);
  EXPECT_FALSE(arc.closedOnMain);
  EXPECT_EQ(g_pCvArc, nullptr);

  // Not playing: nothing is closed.
  g_pCvArc = &arc;
  ASSERT_EQ(g_Sound.Stop(2), 1);
  EXPECT_EQ(arc.closes, before + 1);
  EXPECT_EQ(g_pCvArc, &arc);
  g_pCvArc = nullptr;
}

// An end that arrives after its sound was replaced is not the current one.
TEST_F(ChannelTest, AnEndOfAReplacedSoundIsStale) {
  ASSERT_TRUE(StartSound());
  const std::string path = WriteWave("e.wav", 22050, 2, Pattern(1000));
  ASSERT_EQ(g_Sound.Play(3, path.c_str()), 1);
  Reach(3, 0);
  Reach(3, 1);
  const auto ends = Ends();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(g_Sound.IsCurrentEnd(3, ends[0].lParam));
  ASSERT_EQ(g_Sound.Stop(3), 1);
  EXPECT_TRUE(g_Sound.IsCurrentEnd(3, ends[0].lParam));  // stopped, not replaced
  ASSERT_EQ(g_Sound.Play(3, path.c_str()), 1);
  EXPECT_FALSE(g_Sound.IsCurrentEnd(3, ends[0].lParam));
  EXPECT_FALSE(g_Sound.IsCurrentEnd(4, ends[0].lParam + 1000));
  for (WPARAM outside : {WPARAM{19}, WPARAM{0xFFFF}, ~WPARAM{0}}) {
    EXPECT_FALSE(g_Sound.IsCurrentEnd(outside, 0));
  }
}

}  // namespace
