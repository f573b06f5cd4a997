// Playing by kind and name: the kind gives the channel, the mode and the
// switch; the name gives the candidates looked for as loose files of the
// kind's folder beside the program, then as members of the kind's archive.
#include "scenario/sound/play_by_kind.h"

#include <cstring>
#include <mutex>
#include <string>

#include "frame/arc.h"
#include "frame/error_box.h"
#include "frame/sjis_text.h"
#include "graphics/scene/sprite.h"
#include "platform/files/file.h"
#include "platform/system/system.h"
#include "scenario/message/pending.h"
#include "scenario/script/script_error.h"
#include "scenario/saved/settings.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/sound/voice_codes.h"
#include "scenario/sound/voice_sync_start.h"
#include "sound/sound.h"

CArc* g_pCvArcHome = nullptr;

namespace {

constexpr int kSeSlots = 16;
constexpr size_t kMaxTitle = 11;  // a name without extension, so that ".cog" fits the 16 bytes
constexpr size_t kMaxName = kSoundNameSize - 1;

struct Candidates {
  std::string cog;  // empty for a name with an extension
  std::string ogg;
  std::string wav;
};

bool IsEffectChannel(int channel) { return channel >= kChannelSe && channel < kSoundChannels; }

void Record(char* field, const std::string& name) { SjisCopy(field, kSoundNameSize, name.c_str()); }

// The name cut in the caller's text when it is too long, then its candidates.
Candidates MakeCandidates(char* name) {
  const bool hasExt = std::strchr(name, '.') != nullptr;
  const size_t limit = hasExt ? kMaxName : kMaxTitle;
  if (std::strlen(name) > limit) {
    ShowError((SjisText(u8"ファイル名の指定が長すぎます\n「 ") + name + SjisText(u8" 」")).c_str());
    name[SjisFitLength(name, limit)] = '\0';
  }
  if (hasExt) return {"", name, name};
  return {std::string(name) + ".cog", std::string(name) + ".ogg", std::string(name) + ".wav"};
}

// The voice's speaker and switches; false when the voice is left out.
bool VoiceAllowed(const std::string& ogg) {
  int row = kVoiceNoRow;
  if (FindVoiceGroup(ogg.c_str(), &row)) {
    if (!(g_nVoiceKinds & 1)) return false;
    g_nSpeaker = kVoiceGroupBase + row;
  } else if (FindVoiceChar(ogg.c_str(), &row)) {
    if (!(g_nVoiceKinds & 2)) return false;
    g_nSpeaker = row;
  } else {
    g_nSpeaker = kVoiceNoSpeaker;
  }
  return g_abSpeakerVoice[g_nSpeaker] != 0;
}

void StopVoice() {
  if (!g_Sound.IsBusy(kChannelVoice)) return;
  g_Sound.m_aChannel[kChannelVoice].m_bEndPosted = 1;  // the stop rests the mouths
  g_Sound.Stop(kChannelVoice);
}

// The voice archive open again, and the mouths of the sprites that speak.
void PrepareVoice(const std::string& folder, const Candidates& c, bool contained) {
  if (!g_pCvArc) g_pCvArc = g_pCvArcHome && g_pCvArcHome->Reopen() ? g_pCvArcHome : nullptr;
  if (!contained || c.cog.empty() || !HasAnimatedSprite(-2)) return;
  if (LoadVoiceSync(folder + c.cog, c.cog.c_str(), g_pCvArc) && g_nPending != PND_BACKLOG)
    MarkVoiceStart(c.cog.c_str());
}

CArc* ArchiveOf(int channel) {
  if (channel == kChannelBgm) return g_pBgmArc;
  if (channel == kChannelVoice) return g_pCvArc;
  return g_pSeArc;
}

void SetSource(int channel, CArc* archive) {
  std::lock_guard<std::recursive_mutex> lock(g_Sound.m_aChannel[channel].m_Lock);
  g_Sound.m_aChannel[channel].m_pArc = archive;
}

enum class Found { kPlayed, kFailed, kNoArchive, kMissing };

// The first of the loose Ogg, the loose WAVE and the archive's members;
// `used` is the candidate played (or left out while skipping).
Found Lookup(int channel, const std::string& folder, const Candidates& c, std::string* used) {
  for (const std::string* candidate : {&c.ogg, &c.wav}) {
    const std::string path = plat::ResolvePath(folder + *candidate);
    if (path.empty() || !plat::FileExists(path) || plat::IsDirectory(path)) continue;
    *used = *candidate;
    SetSource(channel, nullptr);
    // Loose effects are left out while skipping.
    if (IsEffectChannel(channel) && IsSkipping()) return Found::kPlayed;
    return g_Sound.Play(channel, path.c_str()) ? Found::kPlayed : Found::kFailed;
  }
  CArc* archive = ArchiveOf(channel);
  if (!archive) return Found::kNoArchive;
  for (const std::string* candidate : {&c.ogg, &c.wav}) {
    if (archive->GetSize(candidate->c_str()) == -1) continue;
    *used = *candidate;
    SetSource(channel, archive);
    return g_Sound.Play(channel, candidate->c_str()) ? Found::kPlayed : Found::kFailed;
  }
  return Found::kMissing;
}

// Step 1: the channel of the kind, its mode and switch. -1 with *result set
// when the sound ends here.
int ChannelOfKind(const char* kind, char* name, int mode, int slot, int* result) {
  *result = 1;
  if (SameNameNoCase(kind, "bgm") || SameNameNoCase(kind, "env")) {
    const bool music = SameNameNoCase(kind, "bgm");
    const int channel = music ? kChannelBgm : kChannelEnv;
    if (g_Sound.IsBusy(channel)) g_Sound.Stop(channel);
    (music ? g_nBgmMode : g_nEnvMode) = mode == 0 ? 2 : 1;
    if ((music ? g_bMusicOn : g_bSoundOn) != 1) {
      SjisCopy(music ? g_szBgmName : g_szEnvName, kSoundNameSize, name);
      return -1;
    }
    return channel;
  }
  if (SameNameNoCase(kind, "cv")) return g_bVoiceOn == 1 ? kChannelVoice : -1;
  if (SameNameNoCase(kind, "se")) {
    slot = slot < 0 ? 0 : slot >= kSeSlots ? kSeSlots - 1 : slot;
    if (g_Sound.IsBusy(kChannelSe + slot)) StopSound(kChannelSe + slot);
    switch (mode) {
      case 0: g_nSeMode = 1; break;
      case 1:
        StopAllEffects();
        slot = 0;
        g_nSeMode = 3;
        break;
      case 2: g_nSeMode = 2; break;
      default: break;
    }
    return g_bSoundOn == 1 ? kChannelSe + slot : -1;
  }
  ShowScriptError(SjisText(u8"サウンドのディレクトリ指定が間違っています。"), kCaptionDebug);
  *result = 0;
  return -1;
}

}  // namespace

int PlayNamedSound(const char* kind, char* name, int mode, int slot) {
  int result = 1;
  const int channel = ChannelOfKind(kind, name, mode, slot, &result);
  if (channel < 0) return result;

  const Candidates c = MakeCandidates(name);
  // A name that would leave its folder, or asks for a pattern, is missing.
  const bool contained = plat::IsContainedName(c.ogg);
  if (channel == kChannelVoice) {
    if (!VoiceAllowed(c.ogg)) return 1;
    StopVoice();
  }
  const std::string folder = plat::ProgramFolder() + (channel == kChannelEnv ? "se" : kind) + "/";
  if (channel == kChannelVoice) PrepareVoice(folder, c, contained);

  std::string used;
  const Found found = contained ? Lookup(channel, folder, c, &used) : Found::kMissing;
  switch (found) {
    case Found::kFailed: return 0;
    case Found::kNoArchive: return 1;
    case Found::kMissing:
      ShowScriptErrorF(u8"警告", u8"「 %s 」　サウンドファイルオープンに失敗しました。", name);
      return 0;
    case Found::kPlayed: break;
  }
  if (channel == kChannelBgm) Record(g_szBgmName, used);
  if (channel == kChannelEnv) Record(g_szEnvName, used);
  if (IsEffectChannel(channel)) Record(g_szSeName, used);
  if (channel == kChannelSe && g_nSeMode == 3 && g_Sound.IsBusy(kChannelSe)) g_nPending = PND_EFFECT;
  return 1;
}
