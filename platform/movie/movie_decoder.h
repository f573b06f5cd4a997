// The media service of the movie players, shared by both implementations:
// FFmpeg's libraries read a movie file (through our own files, so names are
// found without regard to case and never leave the file named), decode the
// best video stream to 32-bit B, G, R, x pixels and the best sound stream to
// 16-bit stereo at 44,100 Hz, the stream voice's format. They live in a
// module of ours loaded at the first Open (platform/movie/movie_module.h), so that
// start-up never loads them. One thread uses an open decoder at a time; in
// steady state decoding allocates nothing of its own (FFmpeg's libraries
// take small blocks for each packet read and each frame reference, which the
// C library hands back and out again).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

struct MovieInfo {
  bool hasVideo = false;  // a video stream whose decoder opened, of a usable size
  bool hasAudio = false;  // a sound stream whose decoder opened
  bool videoTooLarge = false;  // a video stream over kMaxSide on a side, so no video
  int width = 0;          // the coded size, 0 without video
  int height = 0;
  int64_t durationMs = 0;  // 0 unknown
  int64_t frameTime = 0;   // 100-ns units a frame, 0 unknown
};

class MovieDecoder {
 public:
  // The largest video side decoded, and of the surface a movie is decoded
  // into; larger pictures count as no video.
  static constexpr int kMaxSide = 4096;
  static constexpr int kSoundRate = 44100;  // sound comes out as 16-bit stereo at this rate

  MovieDecoder();
  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  // False when the file is missing or is not a movie, and for every file
  // when the module cannot be loaded; a movie without video or without
  // sound opens, and Info says so.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const;
  const MovieInfo& Info() const;

  // Decodes on to the newest frame due at movie time `ms` (frames passed
  // over are dropped unconverted), at most a few dozen frames a call.
  // 1: a new frame is ready for Convert; 0: none new is due yet; -1: no
  // frame will come any more.
  int Advance(int64_t ms);
  // The time of the frame ready for Convert, -1 before the first.
  int64_t FrameMs() const;
  // The ready frame into `bgr0` (`pitch` bytes a row), scaled to width x
  // height. False when there is none or it cannot be converted.
  bool Convert(uint8_t* bgr0, int pitch, int width, int height);

  // Up to `frames` frames of sound in order, from the movie's start or the
  // last seek; 0 once the sound has ended (or there is none).
  size_t ReadSound(int16_t* out, size_t frames);

  // Both streams start again at `ms`: the next frame ready is the one due
  // then, and the sound resumes there. False when the file cannot seek.
  bool Seek(int64_t ms);

  struct State;

 private:
  std::unique_ptr<State> m_p;
};

}  // namespace plat
