// The front of the movie decoder: the file is ours, the decoding is the
// module's, loaded at the first Open (platform/movie/movie_module.h).
#include "platform/movie/movie_decoder.h"

#include "platform/files/file.h"
#include "platform/movie/movie_codec.h"
#include "platform/movie/movie_module.h"

namespace plat {

struct MovieDecoder::State final : MovieSource {
  File file;
  std::unique_ptr<MovieCodec> codec;  // null while closed; reads `file`

  int64_t Size() const override { return file.Size(); }
  int64_t ReadAt(uint64_t offset, void* buf, size_t len) override { return file.ReadAt(offset, buf, len); }
};

MovieDecoder::MovieDecoder() : m_p(std::make_unique<State>()) {}
MovieDecoder::~MovieDecoder() = default;

// Without the module nothing is a movie.
bool MovieDecoder::Open(const std::string& path) {
  Close();
  const MovieModuleEntry* module = MovieModule();
  if (module == nullptr || !m_p->file.Open(path, File::Mode::Read)) return false;
  m_p->codec.reset(module->open(m_p.get()));
  if (m_p->codec == nullptr) m_p->file.Close();
  return IsOpen();
}

void MovieDecoder::Close() {
  m_p->codec.reset();
  m_p->file.Close();
}
bool MovieDecoder::IsOpen() const { return m_p->codec != nullptr; }
const MovieInfo& MovieDecoder::Info() const {
  static const MovieInfo kNone;
  return IsOpen() ? m_p->codec->Info() : kNone;
}
int MovieDecoder::Advance(int64_t ms) { return IsOpen() ? m_p->codec->Advance(ms) : -1; }
int64_t MovieDecoder::FrameMs() const { return IsOpen() ? m_p->codec->FrameMs() : -1; }
bool MovieDecoder::Convert(uint8_t* bgr0, int pitch, int width, int height) {
  return IsOpen() && m_p->codec->Convert(bgr0, pitch, width, height);
}
size_t MovieDecoder::ReadSound(int16_t* out, size_t frames) { return IsOpen() ? m_p->codec->ReadSound(out, frames) : 0; }
bool MovieDecoder::Seek(int64_t ms) { return IsOpen() && m_p->codec->Seek(ms); }

}  // namespace plat
