// Writes RIFF WAVE files for the tests, including the odd ones: chunks of
// odd size (with their pad byte) around "fmt " and "data", short or missing
// format chunks, other codecs and declared sizes that the bytes do not match.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wave {

struct Chunk {
  std::string id;  // four characters
  std::vector<uint8_t> body;
};

struct Form {
  uint16_t tag = 1;
  uint16_t channels = 2;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  std::vector<uint8_t> fmtTail;        // after the 16 bytes (extra size and bytes)
  std::optional<size_t> fmtBytes;      // the "fmt " chunk cut to this many bytes
  bool withFmt = true;
  std::vector<Chunk> before;           // between "fmt " and "data"
  std::vector<uint8_t> data;
  std::optional<uint32_t> dataSize;    // declared, when not the data's size
  bool withData = true;
};

inline void PutLe(std::vector<uint8_t>* out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(uint8_t(v >> (8 * i)));
}

inline void PutChunk(std::vector<uint8_t>* out, const std::string& id, const std::vector<uint8_t>& body,
                     std::optional<uint32_t> size = std::nullopt) {
  out->insert(out->end(), id.begin(), id.end());
  PutLe(out, size.value_or(uint32_t(body.size())), 4);
  out->insert(out->end(), body.begin(), body.end());
  if (body.size() & 1) out->push_back(0);
}

inline std::vector<uint8_t> Build(const Form& s) {
  std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
  if (s.withFmt) {
    std::vector<uint8_t> fmt;
    const uint16_t align = uint16_t(s.channels * s.bits / 8);
    PutLe(&fmt, s.tag, 2);
    PutLe(&fmt, s.channels, 2);
    PutLe(&fmt, s.rate, 4);
    PutLe(&fmt, s.rate * align, 4);
    PutLe(&fmt, align, 2);
    PutLe(&fmt, s.bits, 2);
    fmt.insert(fmt.end(), s.fmtTail.begin(), s.fmtTail.end());
    if (s.fmtBytes) fmt.resize(*s.fmtBytes);
    PutChunk(&body, "fmt ", fmt);
  }
  for (const Chunk& c : s.before) PutChunk(&body, c.id, c.body);
  if (s.withData) PutChunk(&body, "data", s.data, s.dataSize);
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  PutLe(&out, uint32_t(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Little-endian 16-bit samples as data bytes.
inline std::vector<uint8_t> Bytes16(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  for (int16_t v : samples) PutLe(&out, uint16_t(v), 2);
  return out;
}

}  // namespace wave
