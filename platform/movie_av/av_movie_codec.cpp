// The movie codec on FFmpeg's libraries: a module of its own, loaded by the
// movie decoder at the first movie (platform/movie/movie_codec.h).
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/movie/movie_codec.h"

namespace plat {

namespace {

constexpr int kSoundRate = MovieDecoder::kSoundRate;
constexpr int kMaxSide = MovieDecoder::kMaxSide;
constexpr int kIoBufferBytes = 64 * 1024;
// Packets read ahead for one stream while the other is looked for.
constexpr size_t kQueuePackets = 256;
// Bounds on the work of one call, so that a damaged or absurd stream never
// holds the caller for long; the next call goes on.
constexpr int kFramesPerAdvance = 96;
constexpr int kPacketsPerDecode = 64;
// The most silence put before the first sound after a seek or the start.
constexpr int64_t kMaxLeadSilenceMs = 2000;
constexpr size_t kPcmFrames = 16384;
// Room the converter's vector loops may write past a row's end.
constexpr int kConvertSlack = 64;
// A seek lands this much before the time asked for, so that a container
// without an index still lands on a picture decoding can start from.
constexpr int64_t kSeekLeadMs = 1500;
// The time of a frame that has none, right after a seek.
constexpr int64_t kUnknownMs = INT64_MIN;
// The containers a movie may come in: no playlist, no image sequence, no
// text, nothing that opens another file.
constexpr char kContainers[] = "mpeg,mpegvideo,mpegts,avi,mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,asf,ogg,flv";

int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_sub_overflow(a, b, &r)) return b > 0 ? INT64_MIN : INT64_MAX;
  return r;
}

// A ring of the packets of one stream, made at open.
class PacketQueue {
 public:
  ~PacketQueue() { Free(); }
  bool Make(size_t n) {
    Free();
    m_Slots.assign(n, nullptr);
    for (AVPacket*& p : m_Slots) {
      p = av_packet_alloc();
      if (p == nullptr) return false;
    }
    return true;
  }
  void Free() {
    for (AVPacket*& p : m_Slots) av_packet_free(&p);
    m_Slots.clear();
    m_nHead = m_nCount = 0;
  }
  bool Empty() const { return m_nCount == 0; }
  bool Full() const { return m_nCount == m_Slots.size(); }
  void Push(AVPacket* packet) {
    av_packet_move_ref(m_Slots[(m_nHead + m_nCount) % m_Slots.size()], packet);
    ++m_nCount;
  }
  void Pop(AVPacket* out) {
    av_packet_move_ref(out, m_Slots[m_nHead]);
    m_nHead = (m_nHead + 1) % m_Slots.size();
    --m_nCount;
  }
  void DropOldest() {
    av_packet_unref(m_Slots[m_nHead]);
    m_nHead = (m_nHead + 1) % m_Slots.size();
    --m_nCount;
  }
  void Clear() {
    while (m_nCount > 0) DropOldest();
  }

 private:
  std::vector<AVPacket*> m_Slots;
  size_t m_nHead = 0;
  size_t m_nCount = 0;
};

// A movie never makes the demuxer open another file or address.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
  return AVERROR(EPERM);
}

struct AvMovie final : MovieCodec {
  MovieInfo info;
  MovieSource* source = nullptr;
  int64_t fileSize = 0;
  int64_t filePos = 0;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  int64_t startUs = 0;  // the movie's zero: the first frame's time, else the container's start
  AVPacket* packet = nullptr;
  PacketQueue videoQueue;
  PacketQueue audioQueue;
  bool demuxEnded = false;

  int videoIndex = -1;
  AVCodecContext* video = nullptr;
  AVFrame* ready = nullptr;  // the newest frame due, for Convert
  AVFrame* ahead = nullptr;  // decoded, not yet due
  bool haveReady = false;
  bool haveAhead = false;
  int64_t readyMs = -1;
  int64_t aheadMs = 0;
  int64_t frameMs = 0;  // a frame's length, for frames without a time
  int64_t lastVideoMs = 0;  // of the frame decoded last
  bool videoFlushSent = false;
  bool videoDrained = false;
  SwsContext* sws = nullptr;
  int swsFrom[3] = {};  // width, height and pixel format it converts from
  int swsTo[2] = {};    // and the size it converts to
  // What the converter writes into: its vector loops may run up to a block
  // past the end of a row, so the caller's picture only gets a copy.
  uint8_t* converted = nullptr;
  int convertedPitch = 0;

  int audioIndex = -1;
  AVCodecContext* audio = nullptr;
  AVFrame* sound = nullptr;
  SwrContext* swr = nullptr;
  int swrFormat = -1;  // what the resampler was made for
  int swrRate = 0;
  AVChannelLayout swrLayout{};
  std::vector<int16_t> pcm;  // converted frames, stereo
  size_t pcmHead = 0;
  size_t pcmCount = 0;
  bool audioFlushSent = false;
  bool soundEnded = false;
  int64_t alignMs = 0;       // where the sound must start, until the first frame is placed; -1 placed
  int64_t dropFrames = 0;    // converted frames still to drop to get there

  explicit AvMovie(MovieSource* from) : source(from) {}
  AvMovie(const AvMovie&) = delete;
  AvMovie& operator=(const AvMovie&) = delete;
  ~AvMovie() override {
    sws_freeContext(sws);
    av_free(converted);
    swr_free(&swr);
    av_channel_layout_uninit(&swrLayout);
    av_frame_free(&ready);
    av_frame_free(&ahead);
    av_frame_free(&sound);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    av_packet_free(&packet);
    avformat_close_input(&format);  // leaves our reader alone
    if (io != nullptr) av_freep(&io->buffer);
    avio_context_free(&io);
  }

  static int Read(void* opaque, uint8_t* buf, int size) {
    auto* s = static_cast<AvMovie*>(opaque);
    const int64_t n = s->source->ReadAt(static_cast<uint64_t>(s->filePos), buf, static_cast<size_t>(size));
    if (n < 0) return AVERROR(EIO);
    if (n == 0) return AVERROR_EOF;
    s->filePos += n;
    return static_cast<int>(n);
  }

  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* s = static_cast<AvMovie*>(opaque);
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) return s->fileSize;
    int64_t base;
    switch (whence) {
      case SEEK_SET: base = 0; break;
      case SEEK_CUR: base = s->filePos; break;
      case SEEK_END: base = s->fileSize; break;
      default: return AVERROR(EINVAL);
    }
    int64_t to;
    if (__builtin_add_overflow(base, offset, &to) || to < 0) return AVERROR(EINVAL);
    s->filePos = to;
    return to;
  }

  bool OpenInput() {
    fileSize = source->Size();
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferBytes));
    if (buffer == nullptr) return false;
    io = avio_alloc_context(buffer, kIoBufferBytes, 0, this, Read, nullptr, Seek);
    if (io == nullptr) {
      av_free(buffer);
      return false;
    }
    format = avformat_alloc_context();
    if (format == nullptr) return false;
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->io_open = RefuseNestedOpen;
    format->format_whitelist = av_strdup(kContainers);
    if (avformat_open_input(&format, nullptr, nullptr, nullptr) < 0) return false;  // frees the context
    if (avformat_find_stream_info(format, nullptr) < 0) return false;
    startUs = format->start_time != AV_NOPTS_VALUE ? format->start_time : 0;
    packet = av_packet_alloc();
    return packet != nullptr && videoQueue.Make(kQueuePackets) && audioQueue.Make(kQueuePackets);
  }

  AVCodecContext* OpenDecoder(int index, int threads) {
    const AVCodecParameters* par = format->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (codec == nullptr) return nullptr;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (c == nullptr) return nullptr;
    c->thread_count = threads;
    c->thread_type = FF_THREAD_SLICE;
    if (avcodec_parameters_to_context(c, par) < 0 || avcodec_open2(c, codec, nullptr) < 0) {
      avcodec_free_context(&c);
      return nullptr;
    }
    return c;
  }

  void OpenVideo() {
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) return;
    const AVStream* st = format->streams[index];
    const AVCodecParameters* par = st->codecpar;
    if ((st->disposition & AV_DISPOSITION_ATTACHED_PIC) || par->width <= 0 || par->height <= 0) {
      return;  // a cover picture or no size: no video
    }
    if (par->width > kMaxSide || par->height > kMaxSide) {
      info.videoTooLarge = true;
      return;
    }
    video = OpenDecoder(index, 2);
    ready = av_frame_alloc();
    ahead = av_frame_alloc();
    if (video == nullptr || ready == nullptr || ahead == nullptr) {
      avcodec_free_context(&video);
      return;
    }
    videoIndex = index;
    info.hasVideo = true;
    info.width = par->width;
    info.height = par->height;
    if (st->start_time != AV_NOPTS_VALUE) startUs = av_rescale_q(st->start_time, st->time_base, AVRational{1, 1000000});
    AVRational rate = st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0 ? st->avg_frame_rate : st->r_frame_rate;
    if (rate.num > 0 && rate.den > 0 && rate.den < INT32_MAX / 1000) {
      info.frameTime = av_rescale(10000000, rate.den, rate.num);
      frameMs = av_rescale(1000, rate.den, rate.num);
    }
    lastVideoMs = -frameMs;  // a first frame without a time is at 0
  }

  bool MakeResampler(int fmt, int rate, const AVChannelLayout& layout) {
    AVChannelLayout in{};
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&layout) == 0) {
      if (layout.nb_channels <= 0) return false;
      av_channel_layout_default(&in, layout.nb_channels);
    } else if (av_channel_layout_copy(&in, &layout) < 0) {
      return false;
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    swr_free(&swr);
    const bool ok = rate > 0 &&
                    swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, kSoundRate, &in,
                                        static_cast<AVSampleFormat>(fmt), rate, 0, nullptr) == 0 &&
                    swr_init(swr) == 0;
    av_channel_layout_uninit(&in);
    if (!ok) {
      swr_free(&swr);
      return false;
    }
    swrFormat = fmt;
    swrRate = rate;
    av_channel_layout_uninit(&swrLayout);
    return av_channel_layout_copy(&swrLayout, &layout) == 0;
  }

  void OpenAudio() {
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, videoIndex, nullptr, 0);
    if (index < 0) return;
    audio = OpenDecoder(index, 1);
    sound = av_frame_alloc();
    if (audio == nullptr || sound == nullptr ||
        !MakeResampler(audio->sample_fmt, audio->sample_rate, audio->ch_layout)) {
      avcodec_free_context(&audio);
      return;
    }
    audioIndex = index;
    info.hasAudio = true;
    pcm.assign(kPcmFrames * 2, 0);
  }

  // Reads on until a packet of `stream` waits in its queue. False when none
  // can come now: the file has ended, or the other stream's queue is full
  // (sound waits for the video to be read on; video never waits for sound,
  // whose oldest packets give way).
  bool Demux(int stream) {
    PacketQueue& want = stream == videoIndex ? videoQueue : audioQueue;
    while (want.Empty()) {
      if (demuxEnded || (stream == audioIndex && videoIndex >= 0 && videoQueue.Full())) return false;
      if (av_read_frame(format, packet) < 0) {
        demuxEnded = true;
        return false;
      }
      PacketQueue* into = packet->stream_index == videoIndex   ? &videoQueue
                          : packet->stream_index == audioIndex ? &audioQueue
                                                               : nullptr;
      if (into == nullptr) {
        av_packet_unref(packet);
        continue;
      }
      if (into->Full()) into->DropOldest();
      into->Push(packet);
    }
    return true;
  }

  // Feeds the decoder of `stream` one packet, or the end once the file has
  // ended. False when there is nothing to feed now.
  bool Feed(int stream, AVCodecContext* c, bool* flushSent) {
    if (Demux(stream)) {
      (stream == videoIndex ? videoQueue : audioQueue).Pop(packet);
      avcodec_send_packet(c, packet);  // a packet that does not decode is passed over
      av_packet_unref(packet);
      return true;
    }
    if (!demuxEnded || *flushSent) return false;
    avcodec_send_packet(c, nullptr);
    *flushSent = true;
    return true;
  }

  // A frame without a time follows the one before it.
  int64_t TimeOf(const AVFrame* f, int index, int64_t previous) const {
    if (f->best_effort_timestamp == AV_NOPTS_VALUE) return previous == kUnknownMs ? kUnknownMs : previous + frameMs;
    const int64_t ms = av_rescale_q(f->best_effort_timestamp, format->streams[index]->time_base, AVRational{1, 1000});
    return SaturatingSub(ms, startUs / 1000);
  }

  // One more frame into `ahead`; false when none comes now.
  bool DecodeVideo() {
    for (int fed = 0; fed < kPacketsPerDecode;) {
      const int rc = avcodec_receive_frame(video, ahead);
      if (rc == 0) {
        aheadMs = lastVideoMs = TimeOf(ahead, videoIndex, lastVideoMs);
        return true;
      }
      if (rc != AVERROR(EAGAIN)) {
        videoDrained = true;  // the end, or a decoder that gave up
        return false;
      }
      if (!Feed(videoIndex, video, &videoFlushSent)) {
        videoDrained = demuxEnded;  // video never waits for the other stream
        return false;
      }
      ++fed;
    }
    return false;
  }

  const MovieInfo& Info() const override { return info; }
  int64_t FrameMs() const override { return haveReady ? readyMs : -1; }

  int Advance(int64_t ms) override {
    if (video == nullptr) return -1;
    bool fresh = false;
    for (int n = 0; n < kFramesPerAdvance; ++n) {
      if (!haveAhead) {
        if (!DecodeVideo()) break;
        haveAhead = true;
      }
      if (aheadMs > ms) break;
      std::swap(ready, ahead);
      av_frame_unref(ahead);
      readyMs = aheadMs;
      haveReady = fresh = true;
      haveAhead = false;
    }
    if (fresh) return 1;
    return !haveAhead && videoDrained ? -1 : 0;
  }

  bool Convert(uint8_t* dst, int pitch, int width, int height) override {
    if (!haveReady || dst == nullptr || width <= 0 || height <= 0 || pitch < width * 4 ||
        ready->width <= 0 || ready->height <= 0) {
      return false;
    }
    // Made again only when the frames or the target change: the library's
    // own cache compares flags it adds itself, and would make it every time.
    const int from[3] = {ready->width, ready->height, ready->format};
    if (sws == nullptr || !std::equal(from, from + 3, swsFrom) || swsTo[0] != width || swsTo[1] != height) {
      sws_freeContext(sws);
      sws = sws_getContext(from[0], from[1], static_cast<AVPixelFormat>(from[2]), width, height, AV_PIX_FMT_BGR0,
                           SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (sws == nullptr) return false;
      std::copy(from, from + 3, swsFrom);
      av_free(converted);
      convertedPitch = FFALIGN(width * 4, kConvertSlack);
      converted = static_cast<uint8_t*>(av_malloc(static_cast<size_t>(convertedPitch) * height + kConvertSlack));
      if (converted == nullptr) {
        sws_freeContext(sws);
        sws = nullptr;
        return false;
      }
      swsTo[0] = width;
      swsTo[1] = height;
    }
    uint8_t* planes[4] = {converted, nullptr, nullptr, nullptr};
    const int pitches[4] = {convertedPitch, 0, 0, 0};
    if (sws_scale(sws, ready->data, ready->linesize, 0, ready->height, planes, pitches) <= 0) return false;
    for (int y = 0; y < height; ++y)
      std::memcpy(dst + static_cast<ptrdiff_t>(y) * pitch, converted + static_cast<ptrdiff_t>(y) * convertedPitch,
                  static_cast<size_t>(width) * 4);
    return true;
  }

  // Room for `frames` more converted frames after what is held.
  void Reserve(size_t frames) {
    const size_t need = (pcmCount + frames) * 2;
    if (pcm.size() < need) pcm.resize(need);
  }

  // The decoded sound frame into `pcm`; false when it gave nothing.
  bool Resample(const AVFrame* f) {
    if (f->format != swrFormat || f->sample_rate != swrRate ||
        av_channel_layout_compare(&f->ch_layout, &swrLayout) != 0) {
      if (!MakeResampler(f->format, f->sample_rate, f->ch_layout)) return false;  // a frame unlike the others is passed over
    }
    pcmHead = 0;
    pcmCount = 0;
    if (alignMs >= 0 && f->best_effort_timestamp != AV_NOPTS_VALUE) {
      const int64_t lead = SaturatingSub(TimeOf(f, audioIndex, 0), alignMs);
      if (lead > 0) {
        const auto pad = static_cast<size_t>(std::min(lead, kMaxLeadSilenceMs) * kSoundRate / 1000);
        Reserve(pad);
        std::fill_n(pcm.begin(), pad * 2, int16_t{0});
        pcmCount = pad;
      } else {
        dropFrames = std::min<int64_t>(-lead, int64_t{1} << 40) * kSoundRate / 1000;
      }
      alignMs = -1;
    }
    const int out = swr_get_out_samples(swr, f->nb_samples);
    if (out < 0) return pcmCount > 0;
    Reserve(static_cast<size_t>(out));
    uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(pcm.data() + pcmCount * 2)};
    const int got = swr_convert(swr, dst, out, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
    if (got > 0) pcmCount += static_cast<size_t>(got);
    const auto drop = static_cast<size_t>(std::min<int64_t>(dropFrames, static_cast<int64_t>(pcmCount)));
    pcmHead += drop;
    pcmCount -= drop;
    dropFrames -= static_cast<int64_t>(drop);
    return pcmCount > 0;
  }

  // What the resampler still holds, once the decoder has nothing more.
  bool DrainResampler() {
    pcmHead = pcmCount = 0;
    const int out = swr != nullptr ? swr_get_out_samples(swr, 0) : 0;
    if (out > 0) {
      Reserve(static_cast<size_t>(out));
      uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(pcm.data())};
      const int got = swr_convert(swr, dst, out, nullptr, 0);
      if (got > 0) pcmCount = static_cast<size_t>(got);
    }
    if (pcmCount == 0) soundEnded = true;
    return pcmCount > 0;
  }

  bool DecodeSound() {
    for (int fed = 0; fed < kPacketsPerDecode;) {
      const int rc = avcodec_receive_frame(audio, sound);
      if (rc == 0) {
        const bool got = Resample(sound);
        av_frame_unref(sound);
        if (got) return true;
        continue;
      }
      if (rc != AVERROR(EAGAIN)) return DrainResampler();
      if (!Feed(audioIndex, audio, &audioFlushSent)) return false;
      ++fed;
    }
    return false;
  }

  // Not once a seek could not make the resampler again.
  size_t ReadSound(int16_t* out, size_t frames) override {
    if (audio == nullptr || swr == nullptr || out == nullptr) return 0;
    size_t done = 0;
    while (done < frames) {
      if (pcmCount == 0) {
        if (soundEnded || !DecodeSound()) break;
        continue;
      }
      const size_t n = std::min(frames - done, pcmCount);
      std::memcpy(out + done * 2, pcm.data() + pcmHead * 2, n * 4);
      pcmHead += n;
      pcmCount -= n;
      done += n;
    }
    return done;
  }

  bool Seek(int64_t ms) override {
    ms = std::max<int64_t>(ms, 0);
    const int64_t land = std::max<int64_t>(ms - kSeekLeadMs, 0);
    int64_t target;
    if (__builtin_mul_overflow(land, int64_t{1000}, &target) || __builtin_add_overflow(target, startUs, &target))
      return false;
    if (av_seek_frame(format, -1, target, AVSEEK_FLAG_BACKWARD) < 0 &&
        (land != 0 || av_seek_frame(format, -1, 0, AVSEEK_FLAG_BYTE) < 0)) {
      return false;
    }
    videoQueue.Clear();
    audioQueue.Clear();
    demuxEnded = false;
    if (video != nullptr) avcodec_flush_buffers(video);
    if (audio != nullptr) avcodec_flush_buffers(audio);
    videoFlushSent = audioFlushSent = false;
    videoDrained = soundEnded = false;
    haveReady = haveAhead = false;
    readyMs = -1;
    lastVideoMs = land == 0 ? -frameMs : kUnknownMs;
    if (ahead != nullptr) av_frame_unref(ahead);
    pcmHead = pcmCount = 0;
    dropFrames = 0;
    alignMs = ms;
    if (swr != nullptr) {
      swr_close(swr);
      if (swr_init(swr) < 0) swr_free(&swr);
    }
    return true;
  }
};

MovieCodec* Open(MovieSource* source) {
  auto movie = std::make_unique<AvMovie>(source);
  if (!movie->OpenInput()) return nullptr;
  movie->OpenVideo();
  movie->OpenAudio();
  movie->info.durationMs = movie->format->duration > 0 ? movie->format->duration / 1000 : 0;
  return movie.release();
}

}  // namespace

}  // namespace plat

extern "C" __attribute__((visibility("default"))) const plat::MovieModuleEntry* QelMovieModule() {
  // Damaged files are expected here; they get an answer, not a log.
  av_log_set_level(AV_LOG_QUIET);
  static constexpr plat::MovieModuleEntry entry{plat::kMovieCodecVersion, plat::Open};
  return &entry;
}
