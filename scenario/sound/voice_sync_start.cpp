/*
 * Loads a voice's sync data, stamps its start time, and sets the animate word of voice-mode layers
 * on layered sprites. LoadVoiceSync reads a whole archive member or loose file into a static
 * buffer that g_VoiceSync points at, so each load replaces the previous data. PlayNamedSound calls
 * MarkVoiceStart only after a successful load. ResetVoiceSyncFrames sets every such layer back to
 * 0.
 */
#include "scenario/sound/voice_sync_start.h"

#include <cstring>

#include "frame/app_frame.h"
#include "frame/arc.h"
#include "graphics/image/abm_sequence.h"
#include "graphics/scene/sprite.h"
#include "graphics/scene/voice_sync.h"
#include "platform/files/file.h"
#include "scenario/script/sjis_chars.h"

namespace {

constexpr int kLayeredFormat = 2;
constexpr int kModeVoice = 2;

std::vector<uint8_t> s_SyncData;  // what g_VoiceSync points at

bool StartsWithNoCase(const char* text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  // Checking the length first keeps the std::string from copying past the end of a shorter text.
  if (std::strlen(text) < n) return false;
  std::string head(text, n);
  return SameNameNoCase(head.c_str(), prefix);
}

// Sets the animate word of every voice-synchronised layer of the kind-2
// sprites in use that `which` accepts.
template <typename Which>
void SetMouthLayers(uint32_t animate, Which which) {
  for (int i = 0; g_ppSprite && i < g_nSpriteCount; ++i) {
    CSprite* s = g_ppSprite[i];
    if (!s || !s->m_szName[0] || s->m_nFormat != kLayeredFormat || !s->m_ppLayers || !which(*s)) continue;
    for (int l = 0; l < s->m_nSeqCount; ++l) {
      AbmSequence q;
      if (FindSequence(*s, l, &q) && q.mode == kModeVoice) s->m_ppLayers[l].m_bAnimate = animate;
    }
  }
}

}  // namespace

int LoadWholeFile(std::vector<uint8_t>* block, const std::string& path, const char* member, CArc* archive) {
  block->clear();
  block->shrink_to_fit();
  if (archive) {
    const int size = archive->GetSize(member);
    if (size < 0) return 0;
    if (size == 0) return 1;
    block->resize(static_cast<size_t>(size));
    if (archive->ReadMember(member, block->data()) != size) {
      block->clear();
      return 0;
    }
    return 1;
  }
  if (!plat::ReadWholeFile(plat::ResolvePath(path), block)) {
    block->clear();
    return 0;
  }
  return 1;
}

int LoadVoiceSync(const std::string& path, const char* member, CArc* archive) {
  const int read = LoadWholeFile(&s_SyncData, path, member, archive);
  // A failed or empty read leaves pData null and nSize 0.
  g_VoiceSync.pData = read && !s_SyncData.empty() ? s_SyncData.data() : nullptr;
  g_VoiceSync.nSize = read ? s_SyncData.size() : 0;
  return read;
}

int MarkVoiceStart(const char* name) {
  if (StartsWithNoCase(name, "mwd")) {
    SetMouthLayers(1, [](const CSprite& s) {
      // For an "mwd" voice, only sprites whose name starts with T1 and whose third character is
      // not a digit start moving. For example, "T1" and "T1a" qualify, but "T10" does not.
      return StartsWithNoCase(s.m_szName, "T1") && !(s.m_szName[2] >= '0' && s.m_szName[2] <= '9');
    });
  }
  g_VoiceSync.dwStart = AppFrame().Now();
  return 1;
}

void ResetVoiceSyncFrames() {
  SetMouthLayers(0, [](const CSprite&) { return true; });
}
