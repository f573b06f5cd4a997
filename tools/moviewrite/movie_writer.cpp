/*
 * Builds a movie with FFmpeg from a MovieRecipe. WriteMovie opens a muxer, adds at most one video
 * and one sound stream through Writer, opens their encoders and writes the header, then repeatedly
 * asks drawFrame or makeSound for whichever stream is behind, converting pictures from BGR0 with
 * swscale before Encode writes the packets. A null frame flushes each stream at its end and the
 * trailer follows; Writer's destructor frees everything on every return path.
 */
#include "tools/moviewrite/movie_writer.h"

#include <cmath>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace moview {

namespace {

struct Output {
  AVStream* stream = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  int64_t next = 0;  // pts of the next frame, in the codec's time base
};

// Owns every FFmpeg object of one WriteMovie call; the one packet is reused for each write.
struct Writer {
  AVFormatContext* format = nullptr;
  Output video, audio;
  SwsContext* sws = nullptr;
  std::vector<uint8_t> canvas;
  AVPacket* packet = nullptr;
  std::string* error = nullptr;

  ~Writer() {
    for (Output* o : {&video, &audio}) {
      av_frame_free(&o->frame);
      avcodec_free_context(&o->codec);
    }
    sws_freeContext(sws);
    av_packet_free(&packet);
    if (format != nullptr) {
      // The output file is closed only here, after a failure as well; muxers flagged AVFMT_NOFILE
      // opened none.
      if (!(format->oformat->flags & AVFMT_NOFILE)) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }

  // Always false, so callers can write return w.Fail(...); a negative FFmpeg code adds its text
  // after a colon.
  bool Fail(const std::string& what, int code = 0) {
    if (error != nullptr) {
      *error = what;
      if (code < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(code, text, sizeof text);
        *error += std::string(": ") + text;
      }
    }
    return false;
  }

  bool AddStream(Output* o, const std::string& name) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
    if (codec == nullptr) return Fail("no encoder " + name);
    o->stream = avformat_new_stream(format, nullptr);
    o->codec = avcodec_alloc_context3(codec);
    if (o->stream == nullptr || o->codec == nullptr) return Fail("out of memory");
    return true;
  }

  bool Open(Output* o) {
    // The flag must be set before the encoder opens so that it puts its headers where the muxer
    // expects them.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) o->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int rc = avcodec_open2(o->codec, nullptr, nullptr);
    if (rc < 0) return Fail("cannot open the encoder", rc);
    rc = avcodec_parameters_from_context(o->stream->codecpar, o->codec);
    if (rc < 0) return Fail("cannot describe the stream", rc);
    // The muxer may change the stream's time base when the header is written, so Encode rescales
    // every packet from the codec's.
    o->stream->time_base = o->codec->time_base;
    o->frame = av_frame_alloc();
    return o->frame != nullptr || Fail("out of memory");
  }

  // Sends a frame (null: the end) and writes every packet that comes out.
  bool Encode(Output* o, AVFrame* frame) {
    int rc = avcodec_send_frame(o->codec, frame);
    if (rc < 0) return Fail("cannot encode", rc);
    for (;;) {
      rc = avcodec_receive_packet(o->codec, packet);
      // EAGAIN means the encoder wants more input; EOF comes after a null frame once everything is
      // out.
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) return Fail("cannot encode", rc);
      av_packet_rescale_ts(packet, o->codec->time_base, o->stream->time_base);
      packet->stream_index = o->stream->index;
      rc = av_interleaved_write_frame(format, packet);
      if (rc < 0) return Fail("cannot write", rc);
    }
  }
};

}  // namespace

void FillGrey(uint8_t* bgr0, int pitch, int width, int height, uint8_t level) {
  // Sets all four bytes of each pixel to level and leaves any bytes past width * 4 in a row alone.
  for (int y = 0; y < height; ++y) std::memset(bgr0 + static_cast<ptrdiff_t>(y) * pitch, level, width * 4u);
}

void FillTone(int64_t first, int16_t* samples, int count, int channels, int rate, double hz,
              double amplitude) {
  for (int i = 0; i < count; ++i) {
    // Time comes from the absolute sample index, so calls for consecutive blocks continue one
    // unbroken sine; at 44100 Hz a 441 Hz tone repeats every 100 samples.
    const double t = static_cast<double>(first + i) / rate;
    const auto v = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * t)));
    for (int c = 0; c < channels; ++c) samples[i * channels + c] = v;
  }
}

bool WriteMovie(const std::string& path, const MovieRecipe& recipe, std::string* error) {
  if (av_log_get_level() > AV_LOG_ERROR) av_log_set_level(AV_LOG_ERROR);
  Writer w;
  w.error = error;
  if (avformat_alloc_output_context2(&w.format, nullptr, recipe.container.c_str(), path.c_str()) < 0)
    return w.Fail("no muxer " + recipe.container);
  w.packet = av_packet_alloc();
  if (w.packet == nullptr) return w.Fail("out of memory");
  // As FFmpeg's own program does: room for the sound to lead the pictures.
  w.format->max_delay = 700000;
  const bool hasVideo = !recipe.videoCodec.empty();
  const bool hasAudio = !recipe.audioCodec.empty();

  if (hasVideo) {
    if (!w.AddStream(&w.video, recipe.videoCodec)) return false;
    AVCodecContext* c = w.video.codec;
    c->width = recipe.width;
    c->height = recipe.height;
    c->time_base = AVRational{1, recipe.fps};
    c->framerate = AVRational{recipe.fps, 1};
    c->gop_size = 12;
    const AVCodec* codec = c->codec;
    // The encoder's first listed pixel format, YUV420P if it lists none; swscale converts the BGR0
    // canvas to it.
    c->pix_fmt = codec->pix_fmts != nullptr ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    if (recipe.videoCodec == "mpeg1video") c->max_b_frames = 2;
    // With a quality, each frame gets the fixed quantiser through QSCALE; the bit rate is then
    // just width x height x fps, e.g. 768 x 432 x 25 = 8294400.
    if (recipe.quality > 0) {
      c->flags |= AV_CODEC_FLAG_QSCALE;
      c->global_quality = FF_QP2LAMBDA * recipe.quality;
      // Only what the program stream's pace is reckoned from.
      c->bit_rate = int64_t{recipe.width} * recipe.height * recipe.fps;
    } else {
      c->bit_rate = recipe.videoBitRate;
    }
    if (!w.Open(&w.video)) return false;
    AVFrame* f = w.video.frame;
    f->format = c->pix_fmt;
    f->width = c->width;
    f->height = c->height;
    if (av_frame_get_buffer(f, 0) < 0) return w.Fail("out of memory");
    w.sws = sws_getContext(c->width, c->height, AV_PIX_FMT_BGR0, c->width, c->height, c->pix_fmt,
                           SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (w.sws == nullptr) return w.Fail("no conversion to the encoder's pixels");
    w.canvas.assign(static_cast<size_t>(c->width) * c->height * 4, 0);
  }
  if (hasAudio) {
    if (!w.AddStream(&w.audio, recipe.audioCodec)) return false;
    AVCodecContext* c = w.audio.codec;
    c->sample_fmt = AV_SAMPLE_FMT_S16;
    c->sample_rate = recipe.sampleRate;
    av_channel_layout_default(&c->ch_layout, recipe.channels);
    c->bit_rate = recipe.audioBitRate;
    c->time_base = AVRational{1, recipe.sampleRate};
    if (!w.Open(&w.audio)) return false;
    AVFrame* f = w.audio.frame;
    f->format = c->sample_fmt;
    f->sample_rate = c->sample_rate;
    av_channel_layout_copy(&f->ch_layout, &c->ch_layout);
    // Encoders with no fixed frame size (frame_size 0) get 1024 samples a frame.
    f->nb_samples = c->frame_size > 0 ? c->frame_size : 1024;
    if (av_frame_get_buffer(f, 0) < 0) return w.Fail("out of memory");
  }

  if (!(w.format->oformat->flags & AVFMT_NOFILE)) {
    int rc = avio_open(&w.format->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (rc < 0) return w.Fail("cannot create " + path, rc);
  }
  // Written only after Open has described both streams, since the muxer reads their parameters
  // here.
  int rc = avformat_write_header(w.format, nullptr);
  if (rc < 0) return w.Fail("cannot write the header", rc);

  // By default the sound lasts as long as the pictures: 150 frames at 25 fps is 6 s, 264600
  // samples at 44100 Hz. Whole sound frames are encoded, so with 1152-sample frames the last ends
  // at 264960.
  const double seconds = recipe.seconds > 0 ? recipe.seconds : static_cast<double>(recipe.frames) / recipe.fps;
  const int64_t totalSamples = static_cast<int64_t>(std::llround(seconds * recipe.sampleRate));
  bool videoDone = !hasVideo;
  bool audioDone = !hasAudio;
  while (!videoDone || !audioDone) {
    // The stream that is behind goes next, so the two interleave.
    bool takeVideo = !videoDone && (audioDone || av_compare_ts(w.video.next, w.video.codec->time_base,
                                                               w.audio.next, w.audio.codec->time_base) <= 0);
    if (takeVideo) {
      AVCodecContext* c = w.video.codec;
      // Past the last frame a null frame flushes the encoder, writing what it still holds, such as
      // B-frames.
      if (w.video.next >= recipe.frames) {
        if (!w.Encode(&w.video, nullptr)) return false;
        videoDone = true;
        continue;
      }
      // The encoder may still hold a reference to the last frame's buffer; this gives a fresh
      // buffer if so.
      if (av_frame_make_writable(w.video.frame) < 0) return w.Fail("out of memory");
      // Cleared to black first, so a drawFrame that draws nothing, or none at all, gives black.
      FillGrey(w.canvas.data(), c->width * 4, c->width, c->height, 0);
      if (recipe.drawFrame) recipe.drawFrame(static_cast<int>(w.video.next), w.canvas.data(), c->width * 4);
      const uint8_t* src[1] = {w.canvas.data()};
      const int srcPitch[1] = {c->width * 4};
      sws_scale(w.sws, src, srcPitch, 0, c->height, w.video.frame->data, w.video.frame->linesize);
      w.video.frame->pts = w.video.next++;
      // With QSCALE the encoder takes the quantiser from each frame's quality.
      if (recipe.quality > 0) w.video.frame->quality = c->global_quality;
      if (!w.Encode(&w.video, w.video.frame)) return false;
    } else {
      AVFrame* f = w.audio.frame;
      if (w.audio.next >= totalSamples) {
        if (!w.Encode(&w.audio, nullptr)) return false;
        audioDone = true;
        continue;
      }
      if (av_frame_make_writable(f) < 0) return w.Fail("out of memory");
      auto* samples = reinterpret_cast<int16_t*>(f->data[0]);
      // Silence first, so a missing makeSound or one that fills only part of the block leaves
      // zeros.
      std::memset(samples, 0, static_cast<size_t>(f->nb_samples) * recipe.channels * 2);
      if (recipe.makeSound) recipe.makeSound(w.audio.next, samples, f->nb_samples);
      // pts counts samples, so it advances by the block length: 0, 1152, 2304 and so on.
      f->pts = w.audio.next;
      w.audio.next += f->nb_samples;
      if (!w.Encode(&w.audio, f)) return false;
    }
  }
  rc = av_write_trailer(w.format);
  if (rc < 0) return w.Fail("cannot finish the file", rc);
  return true;
}

}  // namespace moview
