// What the movie decoder asks of the module that decodes movies on FFmpeg's
// libraries (platform/movie_av/). The module is loaded at the first movie, so
// that start-up loads and relocates none of those libraries; it is built with
// the program, and the version keeps out a module left by another build.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/movie/movie_decoder.h"

namespace plat {

// The bytes of a movie file, read at any position.
class MovieSource {
 public:
  virtual int64_t Size() const = 0;
  // Bytes read at `offset`: fewer at the end of the file, -1 on an error.
  virtual int64_t ReadAt(uint64_t offset, void* buf, size_t len) = 0;

 protected:
  ~MovieSource() = default;
};

// One open movie; each call does what MovieDecoder's call of that name does.
class MovieCodec {
 public:
  virtual ~MovieCodec() = default;
  virtual const MovieInfo& Info() const = 0;
  virtual int Advance(int64_t ms) = 0;
  virtual int64_t FrameMs() const = 0;
  virtual bool Convert(uint8_t* bgr0, int pitch, int width, int height) = 0;
  virtual size_t ReadSound(int16_t* out, size_t frames) = 0;
  virtual bool Seek(int64_t ms) = 0;
};

constexpr int kMovieCodecVersion = 1;

// What the module's one exported function, kMovieEntryName, returns.
struct MovieModuleEntry {
  int version;  // kMovieCodecVersion of the build that made it
  // The movie `source` holds (it outlives the codec), or null when it is
  // no movie.
  MovieCodec* (*open)(MovieSource* source);
};
using MovieEntryFn = const MovieModuleEntry* (*)();
constexpr char kMovieEntryName[] = "QelMovieModule";

}  // namespace plat
