// Fixture of the sound tests: the script harness with every command handler,
// the player's sound settings at known values, every sound record idle, and
// buffers that stand in for the device's where a test only looks at levels.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "frame/arc.h"
#include "scenario/commands/command_table.h"
#include "scenario/window/message_window.h"
#include "scenario/saved/settings.h"
#include "scenario/sound/sound_calls_fill.h"
#include "scenario/sound/sound_fade.h"
#include "scenario/sound/play_by_kind.h"
#include "sound/sound.h"
#include "sound/sound_calls.h"
#include "tests/support/aos_writer.h"
#include "tests/support/script_harness.h"

// A buffer that only keeps what was asked of it.
class LevelBuffer final : public plat::IAudioBuffer {
 public:
  uint32_t Bytes() const override { return 4; }
  plat::PcmFormat Format() const override { return {}; }
  bool Lock(uint32_t, uint32_t, void**, uint32_t*, void**, uint32_t*) override { return false; }
  void Unlock() override {}
  void Play(bool) override {}
  void Stop() override {}
  bool IsPlaying() const override { return false; }
  void SetPosition(uint32_t) override {}
  uint32_t Position() const override { return 0; }
  void SetVolume(int32_t volume) override { volumes.push_back(volume); }
  int32_t Volume() const override { return volumes.empty() ? 0 : volumes.back(); }
  bool SetNotifications(const plat::AudioNotify*, int) override { return true; }

  std::vector<int32_t> volumes;  // every volume set, in order
};

class SoundTest : public ScriptHarness {
 protected:
  void SetUp() override {
    ScriptHarness::SetUp();
    std::copy(std::begin(g_apfnCommand), std::end(g_apfnCommand), m_SavedHandlers);
    RegisterCommandHandlers();
    FillSoundCalls(nullptr);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(aos::BuildArchive("NONE.AOS", {{"none.bin", {0}}}, &bytes));
    WriteFile("NONE.AOS", bytes);
    ASSERT_EQ(m_EmptyArc.Open(PathOf("NONE.AOS"), 0), 1);
    ResetSound();
  }
  void TearDown() override {
    for (CSoundChannel& ch : g_Sound.m_aChannel) ch.m_pBuffer.reset();
    ResetSound();
    g_pBgmArc = g_pSeArc = g_pCvArc = nullptr;
    g_SoundCalls = CSoundCalls{};
    std::copy(std::begin(m_SavedHandlers), std::end(m_SavedHandlers), g_apfnCommand);
    ScriptHarness::TearDown();
  }

  // Every kind has an archive without its sounds, so that a sound missing
  // everywhere shows its box.
  void ResetSound() {
    g_bMusicOn = g_bVoiceOn = g_bSoundOn = 1;
    g_bFadeOn = 1;
    g_bVoiceDucking = 0;
    g_nVoiceKinds = 3;
    g_bSkipReadOnly = 0;
    g_nTextSpeed = 0;
    g_nBgmLevel = 55;
    g_nVoiceLevel = 0;
    g_nSeLevel = 35;
    std::fill(std::begin(g_abSpeakerVoice), std::end(g_abSpeakerVoice), 1);
    std::fill(std::begin(g_anSpeakerLevel), std::end(g_anSpeakerLevel), 0);
    g_nBgmMode = g_nEnvMode = g_nSeMode = 0;
    g_bBgmKeep = 0;
    g_szBgmName[0] = g_szEnvName[0] = g_szSeName[0] = '\0';
    g_nSpeaker = 0;
    g_szVoiceName[0] = '\0';
    std::fill(std::begin(g_abFading), std::end(g_abFading), 0);
    std::fill(std::begin(g_anFadeTime), std::end(g_anFadeTime), 0);
    std::fill(std::begin(g_anFadeDelta), std::end(g_anFadeDelta), 0);
    for (CSoundChannel& ch : g_Sound.m_aChannel) {
      ch.m_szName[0] = '\0';
      ch.m_bEndPosted = 0;
      ch.m_nLevel = 0;
      ch.m_pArc = nullptr;
    }
    g_pBgmArc = g_pSeArc = g_pCvArc = &m_EmptyArc;
    g_pCvArcHome = nullptr;
    // Forgets any ducking a test left behind: nothing plays, nothing has a buffer.
    SoundFadeTick();
  }

  // A stand-in buffer on the channel; its log of volumes.
  static LevelBuffer* GiveBuffer(int channel) {
    auto buffer = std::make_unique<LevelBuffer>();
    LevelBuffer* raw = buffer.get();
    g_Sound.m_aChannel[channel].m_pBuffer = std::move(buffer);
    return raw;
  }
  // The channel counts as playing `name`.
  static void SetBusy(int channel, const char* name) {
    std::strncpy(g_Sound.m_aChannel[channel].m_szName, name, sizeof g_Sound.m_aChannel[0].m_szName - 1);
  }

  // Runs the lines of "::START / lines / ::END", stopping early when one waits.
  ScriptTrace RunLines(const std::string& lines) {
    WriteScript("main", "::START\n" + lines + "\n::END\n");
    Load("main");
    return Run(static_cast<int>(std::count(lines.begin(), lines.end(), '\n')) + 1);
  }

  CArc m_EmptyArc;

 private:
  CommandHandler m_SavedHandlers[kCommandCount] = {};
};
