#include "platform/text/sjis.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace plat {

namespace {

// iconv descriptors carry state, so each thread keeps its own pair.
class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (Ok()) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

  // Converts what it can; at a byte it cannot, appends `bad` and moves on by
  // the number of bytes `skip` gives for the rest of the input.
  template <typename Skip>
  std::string Run(std::string_view in, std::string_view bad, Skip skip) {
    std::string out;
    if (!Ok()) return out;
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char buf[1024];
    while (left > 0) {
      char* dst = buf;
      size_t room = sizeof buf;
      const size_t r = iconv(m_cd, &src, &left, &dst, &room);
      out.append(buf, static_cast<size_t>(dst - buf));
      if (r != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ, or EINVAL for a sequence cut off at the end.
      out.append(bad);
      const size_t n = std::min(left, skip(std::string_view(src, left)));
      src += n;
      left -= n;
      iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t m_cd;
};

bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsSjisTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// A pair with a proper second byte is one unknown character; anything else is one byte.
size_t SkipSjis(std::string_view rest) {
  const auto* p = reinterpret_cast<const unsigned char*>(rest.data());
  return rest.size() >= 2 && IsSjisLead(p[0]) && IsSjisTrail(p[1]) ? 2 : 1;
}

// A lead byte with the continuation bytes that follow it (at most as many as
// it announces), so one broken or unmappable character is one '?'.
size_t SkipUtf8(std::string_view rest) {
  const auto* p = reinterpret_cast<const unsigned char*>(rest.data());
  const size_t n = p[0] >= 0xF0 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC0 ? 2 : 1;
  size_t k = 1;
  while (k < n && k < rest.size() && (p[k] & 0xC0) == 0x80) ++k;
  return k;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
  thread_local Converter conv("UTF-8", "CP932");
  return conv.Run(sjis, "\xEF\xBF\xBD", SkipSjis);  // U+FFFD
}

std::string Utf8ToSjis(std::string_view utf8) {
  thread_local Converter conv("CP932", "UTF-8");
  return conv.Run(utf8, "?", SkipUtf8);
}

bool Utf8ToSjisExact(std::string_view utf8, std::string* out) {
  thread_local Converter conv("CP932", "UTF-8");
  bool exact = true;
  std::string sjis = conv.Run(utf8, "", [&exact](std::string_view rest) {
    exact = false;
    return rest.size();
  });
  if (exact) *out = std::move(sjis);
  return exact;
}

}  // namespace plat
