/*
 * Encodes interleaved 16-bit samples to Ogg Vorbis in memory and decodes an Ogg file held in a
 * byte vector through vorbisfile's read, seek and tell callbacks. EncodeOgg puts the three header
 * packets on their own pages first, then feeds the samples in blocks of at most 1024 frames. A
 * zero-length write marks the end of input, and encoding stops once a page flagged end-of-stream
 * comes out.
 */
#include "tests/support/ogg_writer.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

void Append(std::vector<uint8_t>* out, const ogg_page& page) {
  out->insert(out->end(), page.header, page.header + page.header_len);
  out->insert(out->end(), page.body, page.body + page.body_len);
}

struct Memory {
  const std::vector<uint8_t>* bytes;
  size_t pos = 0;
};

size_t MemRead(void* buf, size_t size, size_t count, void* source) {
  Memory* m = static_cast<Memory*>(source);
  // Only whole items are read: with 10 bytes left and size 4 this returns 2 and advances 8 bytes.
  const size_t n = std::min(count, (m->bytes->size() - m->pos) / size);
  std::memcpy(buf, m->bytes->data() + m->pos, n * size);
  m->pos += n * size;
  return n;
}

int MemSeek(void* source, ogg_int64_t offset, int origin) {
  Memory* m = static_cast<Memory*>(source);
  const int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? int64_t(m->pos) : int64_t(m->bytes->size());
  // A target before the start or past the end fails with -1; the end itself is allowed.
  if (base + offset < 0 || base + offset > int64_t(m->bytes->size())) return -1;
  m->pos = size_t(base + offset);
  return 0;
}

long MemTell(void* source) { return long(static_cast<Memory*>(source)->pos); }

}  // namespace

std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& interleaved, int channels, int rate, int serial) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  std::vector<uint8_t> out;
  int setup;
  {
#if defined(__SANITIZE_ADDRESS__)
    // libvorbisenc loses a block when it sets up more than two channels.
    __lsan::ScopedDisabler libraryLeak;
#endif
    setup = vorbis_encode_init_vbr(&vi, channels, rate, 0.3f);
  }
  // When the encoder cannot be set up for these channels and rate, the result is empty.
  if (setup != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&os, &page)) Append(&out, page);

  // A trailing partial frame is dropped.
  const size_t frames = interleaved.size() / channels;
  size_t at = 0;
  bool eos = false;
  while (!eos) {
    const size_t n = std::min<size_t>(1024, frames - at);
    // Once every frame has been given (at once for empty input), a zero-length write tells the
    // encoder the input has ended; the loop then runs until the end-of-stream page appears.
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buf[c][i] = interleaved[(at + i) * channels + c] / 32768.0f;
      vorbis_analysis_wrote(&vd, int(n));
      at += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) {
          Append(&out, page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

bool DecodeOgg(const std::vector<uint8_t>& file, OggPcm* out) {
  Memory m{&file};
  OggVorbis_File vf;
  // Without a close callback, ov_clear leaves the memory source alone.
  const ov_callbacks callbacks = {MemRead, MemSeek, nullptr, MemTell};
  if (ov_open_callbacks(&m, &vf, nullptr, 0, callbacks) < 0) return false;
  const vorbis_info* vi = ov_info(&vf, -1);
  out->channels = vi->channels;
  out->rate = int(vi->rate);
  out->bytes.clear();
  char buf[8192];
  long r;
  while ((r = ov_read(&vf, buf, sizeof buf, 0, 2, 1, nullptr)) > 0) out->bytes.insert(out->bytes.end(), buf, buf + r);
  ov_clear(&vf);
  return true;
}
