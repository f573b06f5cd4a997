// RIFF WAVE read through a view of a loose file or an archive member: the
// "RIFF" chunk of form "WAVE", its "fmt " and "data" chunks found by walking
// the chunks (each padded to an even size). Sizes come from the file and are
// checked against it: a data chunk running past the file ends at the file's
// end.
#include <algorithm>
#include <cstring>

#include "sound/loose_file_view.h"
#include "sound/pcm_source.h"
#include "sound/stream_records.h"

namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagExtensible = 0xFFFE;
constexpr size_t kPcmFormatBytes = 16;  // tag, channels, rate, byte rate, block align, bits
constexpr size_t kExtensibleBytes = 22;  // valid bits, channel mask, sub-format

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return U16(p) | static_cast<uint32_t>(U16(p + 2)) << 16; }

bool ReadExact(const ArcStream& view, uint64_t at, void* buf, size_t len) {
  return at <= UINT32_MAX && view.ReadAt(static_cast<uint32_t>(at), buf, len) == static_cast<int64_t>(len);
}

// The content offset and size of the first chunk `id` whose header lies
// inside the RIFF chunk.
bool FindChunk(const WaveSource& w, const char* id, uint64_t* at, uint32_t* size) {
  for (uint64_t p = 12; p + 8 <= w.m_nRiffEnd;) {
    uint8_t head[8];
    if (!ReadExact(w.m_Stream, p, head, 8)) return false;
    const uint32_t n = U32(head + 4);
    if (std::memcmp(head, id, 4) == 0) {
      *at = p + 8;
      *size = n;
      return true;
    }
    p += 8 + uint64_t{n} + (n & 1);
  }
  return false;
}

// The sub-format of WAVE_FORMAT_EXTENSIBLE is PCM: its GUID is
// 00000001-0000-0010-8000-00AA00389B71.
bool IsPcmSubFormat(const uint8_t* guid) {
  static const uint8_t kPcm[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  return std::memcmp(guid, kPcm, 16) == 0;
}

// Reads and checks the format: PCM of 8 or 16 bits, one or two channels, a
// rate above 0. Anything else is a file this reader cannot play.
bool ReadFormat(WaveSource* w) {
  uint8_t head[12];
  if (!ReadExact(w->m_Stream, 0, head, 12) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0)
    return false;
  w->m_nRiffEnd = std::min<uint64_t>(8 + uint64_t{U32(head + 4)}, w->m_nFileSize);
  uint64_t at;
  uint32_t size;
  if (!FindChunk(*w, "fmt ", &at, &size) || size < kPcmFormatBytes) return false;
  uint8_t fmt[kPcmFormatBytes + 2 + kExtensibleBytes];
  if (!ReadExact(w->m_Stream, at, fmt, kPcmFormatBytes)) return false;
  const uint16_t tag = U16(fmt);
  if (tag != kTagPcm) {
    // Another codec carries its extra size and bytes inside the chunk.
    if (size < kPcmFormatBytes + 2 || !ReadExact(w->m_Stream, at + kPcmFormatBytes, fmt + kPcmFormatBytes, 2))
      return false;
    const uint16_t extra = U16(fmt + kPcmFormatBytes);
    if (size < kPcmFormatBytes + 2 + extra || tag != kTagExtensible || extra < kExtensibleBytes ||
        !ReadExact(w->m_Stream, at + kPcmFormatBytes + 2, fmt + kPcmFormatBytes + 2, kExtensibleBytes) ||
        !IsPcmSubFormat(fmt + kPcmFormatBytes + 8))
      return false;
  }
  const uint16_t channels = U16(fmt + 2);
  const uint32_t rate = U32(fmt + 4);
  const uint16_t bits = U16(fmt + 14);
  if (channels < 1 || channels > 2 || rate == 0 || rate > 1000000 || (bits != 8 && bits != 16)) return false;
  w->m_From.rate = static_cast<int>(rate);
  w->m_From.channels = channels;
  w->m_nBits = bits;
  return true;
}

uint32_t FrameBytes(const WaveSource& w) { return static_cast<uint32_t>(w.m_From.channels * w.m_nBits / 8); }

bool Direct(const WaveSource& w) {
  return w.m_nBits == 16 && SamePcmFormat(w.m_From, w.m_Convert.to) && !HasPcmInput(w.m_Convert);
}

// Up to `len` data bytes at the read position; the bytes read, -1 on an error.
// A file that got shorter ends the data there.
int64_t ReadSamples(WaveSource* w, void* out, uint64_t len) {
  len = std::min(len, w->m_nLeft);
  const int64_t got =
      w->m_nDataPos <= UINT32_MAX ? w->m_Stream.ReadAt(static_cast<uint32_t>(w->m_nDataPos), out, len) : 0;
  if (got < 0) return -1;
  w->m_nDataPos += got;
  w->m_nLeft = uint64_t(got) < len ? 0 : w->m_nLeft - got;
  return got;
}

// Refills the converter from the data; false at the end or on an error.
bool FeedConverter(WaveSource* w, bool* failed) {
  int16_t* space = PcmInputSpace(&w->m_Convert);
  if (w->m_nBits == 16) {
    const int64_t got = ReadSamples(w, space, kPcmConvertInputBytes);
    *failed = got < 0;
    if (got <= 0) return false;
    AddPcmInput(&w->m_Convert, got);
    return true;
  }
  uint8_t raw[kPcmConvertInputBytes / 2];
  const int64_t got = ReadSamples(w, raw, sizeof raw);
  *failed = got < 0;
  if (got <= 0) return false;
  for (int64_t i = 0; i < got; ++i) space[i] = static_cast<int16_t>((raw[i] - 128) * 256);
  AddPcmInput(&w->m_Convert, got * 2);
  return true;
}

}  // namespace

int32_t WaveOpen(CArc* arc, const char* pathOrMember, WaveSource* source, const plat::PcmFormat& channelFormat) {
  WaveClose(source);
  if (arc != nullptr) {
    const ArcStream* view = arc->SeekMember(pathOrMember);
    if (!view) return kWaveMissing;
    source->m_Stream = *view;
  } else if (!OpenLooseFileView(pathOrMember, &source->m_Stream)) {
    return kWaveMissing;
  }
  source->m_nFileSize = source->m_Stream.size;
  if (!ReadFormat(source)) {
    WaveClose(source);
    return kWaveFail;
  }
  ResetPcmConvert(&source->m_Convert, source->m_From, channelFormat);
  return 0;
}

int32_t WaveSeekData(WaveSource* source) {
  if (!source->m_Stream.file) return kWaveFail;
  uint64_t at;
  uint32_t size;
  if (!FindChunk(*source, "data", &at, &size)) return kWaveFail;
  // A partial frame at the end is dropped: copied, it would shift every
  // sample after a loop's rewind by a byte.
  const uint64_t bytes = std::min<uint64_t>(size, source->m_nFileSize - std::min(at, source->m_nFileSize));
  source->m_nDataStart = source->m_nDataPos = at;
  source->m_nLeft = bytes - bytes % FrameBytes(*source);
  DropPcmInput(&source->m_Convert);  // the position goes on: a loop joins without a click
  return 0;
}

int32_t WaveReadData(WaveSource* source, uint8_t* destination, uint32_t start, uint32_t end, uint32_t* count,
                     bool rewinds) {
  *count = start;
  if (!source->m_Stream.file) return kWaveFail;
  const uint32_t frameBytes = static_cast<uint32_t>(source->m_Convert.to.BlockAlign());
  uint32_t n = start;
  bool failed = false;
  while (n < end && end - n >= frameBytes) {
    const uint32_t frames = (end - n) / frameBytes;
    if (Direct(*source)) {
      const int64_t got = ReadSamples(source, destination + n, uint64_t{frames} * frameBytes);
      if (got <= 0) {
        failed = got < 0;
        if (!rewinds) n += static_cast<uint32_t>(FlushPcm(&source->m_Convert, destination + n, frames) * frameBytes);
        break;
      }
      n += static_cast<uint32_t>(got);
      continue;
    }
    if (HasPcmInput(source->m_Convert)) {
      n += static_cast<uint32_t>(ConvertPcm(&source->m_Convert, destination + n, frames) * frameBytes);
      continue;
    }
    if (!FeedConverter(source, &failed)) {
      if (!rewinds) n += static_cast<uint32_t>(FlushPcm(&source->m_Convert, destination + n, frames) * frameBytes);
      break;
    }
  }
  *count = n;
  return failed ? kWaveFail : 0;
}

void WaveClose(WaveSource* source) {
  source->m_Stream = ArcStream{};
  source->m_nFileSize = source->m_nRiffEnd = 0;
  source->m_nDataStart = source->m_nDataPos = source->m_nLeft = 0;
}
