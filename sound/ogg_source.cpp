#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "frame/arc.h"
#include "frame/sjis_text.h"
#include "frame/window.h"
#include "platform/platform.h"
#include "sound/loose_file_view.h"
#include "sound/ogg_source_io.h"
#include "sound/pcm_source.h"
#include "sound/sound.h"

namespace {

const ov_callbacks g_PcmCallbacks = {PcmArcRead, PcmArcSeek, PcmArcClose, PcmArcTell};

// On the channel thread the platform hands the box to the main thread.
void ShowPcmError(const char8_t* text) {
  plat::Get().MessageBox(g_hMainWnd, SjisText(text), SjisText(u8"エラー"), MB_OK);
}

plat::PcmFormat FormatOf(const vorbis_info& vi) {
  plat::PcmFormat f;
  f.rate = static_cast<int>(vi.rate);
  f.channels = vi.channels;
  return f;
}

// vorbisfile readies a link's decoder at its first decode. When a codebook's
// lengths make no whole Huffman tree that fails, but the link keeps the
// codebooks it had begun, emptied, and the next attempt takes them as ready
// and divides by their zero size. Readied here once, each link is refused at
// the open or has whole codebooks for vorbisfile's own decoder.
bool LinksDecodable(OggVorbis_File* vf) {
  for (int link = 0; link < ov_streams(vf); ++link) {
    vorbis_dsp_state probe;
    if (vorbis_synthesis_init(&probe, ov_info(vf, link)) != 0) return false;
    vorbis_dsp_clear(&probe);
  }
  return true;
}

// The member's view; false when the archive has no such member.
bool PcmOpenArc(CArc* arc, PcmSource* source, const char* member) {
  const ArcStream* view = arc->SeekMember(member);
  if (!view) return false;
  source->m_Stream = *view;
  source->m_nPos = 0;
  return true;
}

bool OpenLooseFile(PcmSource* source, const char* path) {
  if (!OpenLooseFileView(path, &source->m_Stream)) return false;
  source->m_nPos = 0;
  return true;
}

void ForgetView(PcmSource* source) {
  source->m_Stream = ArcStream{};
  source->m_nPos = 0;
}

// The stream and its file; false (nothing changed) when vorbisfile refuses.
bool ReleaseStream(PcmSource* source) {
  if (source->m_bOpen) {
    if (ov_clear(source->m_pVorbis.get()) != 0) return false;
    source->m_bOpen = false;
  }
  ForgetView(source);
  return true;
}

// One ov_read into `out`; the bytes and, through `format`, the format of the
// stream link they came from. 0 at the end or on an error. A hole (a page
// lost to damage) is passed over: the stream goes on after it, and every
// hole consumes data, so this ends.
long ReadLink(OggVorbis_File* vf, uint8_t* out, size_t bytes, plat::PcmFormat* format) {
  int link = 0;
  long r;
  do {
    r = ov_read(vf, reinterpret_cast<char*>(out), static_cast<int>(bytes), 0, 2, 1, &link);
  } while (r == OV_HOLE);
  if (r <= 0) return 0;
  if (const vorbis_info* vi = ov_info(vf, link)) *format = FormatOf(*vi);
  return r;
}

}  // namespace

PcmSource::PcmSource() : m_pVorbis(std::make_unique<OggVorbis_File>()) {}

PcmSource::~PcmSource() {
  if (m_bOpen) ov_clear(m_pVorbis.get());
}

int PcmOpen(CSoundChannel* channel, PcmSource* source, const char* pathOrMember) {
  CLockHolder hold(&source->m_cs);
  ReleaseStream(source);  // callers close first; a stream left open is not leaked
  OggVorbis_File* vf = source->m_pVorbis.get();
  const bool member = channel->m_pArc != nullptr;
  if (member ? !PcmOpenArc(channel->m_pArc, source, pathOrMember) : !OpenLooseFile(source, pathOrMember))
    return -1;
  const bool opened = ov_open_callbacks(source, vf, nullptr, 0, g_PcmCallbacks) >= 0;
  if (!opened || !LinksDecodable(vf)) {
    if (opened) ov_clear(vf);
    ShowPcmError(u8"PCMデータのオープンに失敗しました。");
    ForgetView(source);  // the loose file too: nothing stays open
    return -1;
  }
  source->m_bOpen = true;
  if (!ov_seekable(vf)) {
    if (member) {
      ov_clear(vf);
      source->m_bOpen = false;
    } else {
      ShowPcmError(u8"seekableではありませんでした。");
    }
  }
  const vorbis_info* vi = source->m_bOpen ? ov_info(vf, -1) : nullptr;
  if (!vi) {
    ShowPcmError(u8"PCM情報が取得できませんでした。");
    PcmClose(channel, source);
    return -1;
  }
  ResetPcmConvert(&source->m_Convert, FormatOf(*vi), channel->m_Format);
  channel->m_nCarry = 0;
  return 0;
}

uint32_t PcmRead(CSoundChannel* channel, PcmSource* source, uint32_t start, bool rewinds) {
  CLockHolder hold(&source->m_cs);
  const plat::PcmFormat& to = channel->m_Format;
  const uint32_t second = static_cast<uint32_t>(to.BytesPerSecond());
  const uint32_t frameBytes = static_cast<uint32_t>(to.BlockAlign());
  uint8_t* buf = channel->m_abDecode;
  uint32_t n = std::min<uint32_t>(start, kDecodeBufferSize);
  if (const uint32_t carry = channel->m_nCarry) {
    std::memmove(buf, buf + second, carry);
    n = std::min<uint32_t>(n + carry, kDecodeBufferSize);
  }
  channel->m_nCarry = 0;
  if (source->m_bOpen) {
    OggVorbis_File* vf = source->m_pVorbis.get();
    PcmConvert* conv = &source->m_Convert;
    while (n + frameBytes <= second) {
      const size_t frames = (second - n) / frameBytes;
      if (HasPcmInput(*conv)) {
        n += static_cast<uint32_t>(ConvertPcm(conv, buf + n, frames) * frameBytes);
        continue;
      }
      plat::PcmFormat link = conv->from;
      if (SamePcmFormat(conv->from, to)) {
        // The channel's own format: ov_read's bytes as they are. A chained
        // stream's next link may have another; its bytes go to the converter.
        const long r = ReadLink(vf, buf + n, std::min<size_t>(second - n, kPcmConvertInputBytes), &link);
        if (r == 0) {
          if (!rewinds) n += static_cast<uint32_t>(FlushPcm(conv, buf + n, frames) * frameBytes);
          break;
        }
        if (SamePcmFormat(link, to)) {
          n += static_cast<uint32_t>(r);
          continue;
        }
        ChangePcmInput(conv, link);
        std::memcpy(PcmInputSpace(conv), buf + n, r);
        AddPcmInput(conv, r);
        continue;
      }
      int16_t* space = PcmInputSpace(conv);
      const long r = ReadLink(vf, reinterpret_cast<uint8_t*>(space), kPcmConvertInputBytes, &link);
      if (r == 0) {
        if (!rewinds) n += static_cast<uint32_t>(FlushPcm(conv, buf + n, frames) * frameBytes);
        break;
      }
      if (!SamePcmFormat(link, conv->from)) ChangePcmInput(conv, link);
      AddPcmInput(conv, r);
    }
  }
  if (n > second) channel->m_nCarry = n - second;
  return n;
}

int PcmSeekTop(CSoundChannel* channel, PcmSource* source) {
  CLockHolder hold(&source->m_cs);
  // What waits was decoded before the rewind; the position goes on, so the
  // loop joins without a click.
  DropPcmInput(&source->m_Convert);
  if (!source->m_bOpen || ov_pcm_seek(source->m_pVorbis.get(), 0) != 0) {
    ShowPcmError(u8"oggデータのシークに失敗しました。");
    return 0;
  }
  return 1;
}

int PcmClose(CSoundChannel* channel, PcmSource* source) {
  CLockHolder hold(&source->m_cs);
  if (!ReleaseStream(source)) {
    ShowPcmError(u8"PCMデータのクローズに失敗しました。");
    return 0;
  }
  channel->m_pArc = nullptr;
  channel->m_nCarry = 0;
  std::memset(channel->m_abDecode, 0, kDecodeBufferSize);
  return 1;
}
