#include "graphics/scene/voice_sync.h"

namespace {

constexpr size_t kPairsOffset = 20;
constexpr int kMaxPairs = 16;
constexpr uint32_t kEndMark = 0xFFFFFFFFu;

uint32_t ReadU32(const uint8_t* p) { return p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; }

}  // namespace

VoiceSync g_VoiceSync;

bool VoiceSyncRests(const VoiceSync& sync, uint32_t elapsed) {
  if (!sync.pData) return false;
  for (int i = 0; i < kMaxPairs; ++i) {
    const size_t at = kPairsOffset + size_t{8} * i;
    if (at + 8 > sync.nSize) return false;
    const uint32_t start = ReadU32(sync.pData + at), end = ReadU32(sync.pData + at + 4);
    // Before the first pair, the word before the pairs stands in for the end
    // of the pair before.
    if (start == kEndMark && end == kEndMark) return elapsed > ReadU32(sync.pData + at - 4);
    if (start < elapsed && elapsed < end) return true;
  }
  return false;
}
