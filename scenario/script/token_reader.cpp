/*
 * Reads tokens, escape names, operators, quoted strings and numbers from a normalised script line,
 * advancing the caller's pointer. The bounded readers send their bytes through BoundedWriter,
 * which keeps the written text a prefix made of whole pieces and, when something was dropped,
 * terminates it and then shows the cut text once under the reader's caption. FindKeyword matches a
 * finished token against a table ended by an empty entry.
 */
#include "scenario/script/token_reader.h"

#include <cstring>
#include <string_view>

#include "scenario/script/script_error.h"
#include "scenario/script/sjis_chars.h"

namespace {

// strchr would match the string's own terminator, so '\0' is excluded first.
bool IsOperatorChar(char c) { return c != '\0' && std::strchr("+-*/%&|^~!><=`", c) != nullptr; }

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Collects characters into out (at most `limit` bytes, whole characters only);
// past the limit they are passed over and the cut text is shown once.
class BoundedWriter {
 public:
  BoundedWriter(char* out, size_t limit, const char8_t* caption)
      : m_pOut(out), m_nLimit(limit), m_pCaption(caption) {}
  void Put(const char* bytes, size_t n) {
    // A two-byte character with one byte of room left is dropped whole rather than split.
    if (m_nLength + n > m_nLimit) {
      m_bCut = true;
      return;
    }
    if (m_bCut) return;  // nothing after a cut, so the text stays a prefix
    std::memcpy(m_pOut + m_nLength, bytes, n);
    m_nLength += n;
  }
  void Finish() {
    // The terminator goes at m_nLength, so the buffer needs limit + 1 bytes; kTokenBufSize - 1 as
    // the limit leaves that byte.
    m_pOut[m_nLength] = '\0';
    if (m_bCut) ShowScriptError(std::string_view(m_pOut, m_nLength), m_pCaption);
  }

 private:
  char* m_pOut;
  size_t m_nLimit;
  const char8_t* m_pCaption;
  size_t m_nLength = 0;
  bool m_bCut = false;
};

}  // namespace

void SkipBlanks(const char** p) {
  while (**p == ' ' || **p == '\t') ++*p;
}

void FetchToken(const char** p, char* out) {
  BoundedWriter writer(out, kTokenBufSize - 1, u8"トークン取得エラー");
  const char* s = *p;
  for (;;) {
    if (IsTokenChar(*s)) {
      writer.Put(s, 1);
      ++s;
    } else if (IsSjisLeadByte(*s) && s[1] != '\0') {
      writer.Put(s, 2);
      s += 2;
    } else {
      break;
    }
  }
  *p = s;
  writer.Finish();
}

const char* EscapeNameEnd(const char* p) {
  while (*p && !IsSjisLeadByte(*p) && *p != '\\' && *p != '@' && *p != '[' && !(p[0] == '\r' && p[1] == '\n'))
    ++p;
  return p;
}

void FetchEscapeName(const char** p, char* out) {
  BoundedWriter writer(out, kTokenBufSize - 1, u8"トークン取得エラー");
  const char* s = *p;
  for (; IsTokenChar(*s); ++s) writer.Put(s, 1);
  *p = s;
  writer.Finish();
}

void FetchOperator(const char** p, char* out) {
  const char* s = *p;
  size_t n = 0;
  if (IsOperatorChar(*s)) {
    // ">=" and "==" give two bytes and a lone "=" gives one, so out holds at most three bytes.
    out[n++] = *s++;
    if (*s == '=') out[n++] = *s++;
  }
  out[n] = '\0';
  *p = s;
}

void FetchString(const char** p, char* out) {
  BoundedWriter writer(out, kTokenBufSize - 1, u8"文字列取得エラー");
  const char* s = *p;
  while (*s != '\0' && *s != '"') {
    if (*s == '\\') {
      ++s;
      // A backslash just before the terminator is dropped and the text ends with no closing quote.
      if (*s == '\0') break;
    }
    size_t n = SjisCharLen(s);
    writer.Put(s, n);
    s += n;
  }
  // Without a closing quote the pointer stays on the terminator.
  if (*s == '"') ++s;
  *p = s;
  writer.Finish();
}

void FetchNumber(const char** p, char* out) {
  BoundedWriter writer(out, kNumberMaxChars, u8"数値取得エラー");
  const char* s = *p;
  if (*s == '-' || *s == '~') writer.Put(s++, 1);
  // "-0x1F" is taken whole; the digits are read as hexadecimal with or without the prefix, so "1F"
  // is taken whole too.
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    writer.Put(s, 2);
    s += 2;
  }
  while (IsHexDigit(*s)) writer.Put(s++, 1);
  *p = s;
  writer.Finish();
}

int FindKeyword(const char* word, const char* const* table) {
  // The loop reads entries until it finds an empty one, so a table without it is read past its
  // end.
  for (int i = 0; table[i][0] != '\0'; ++i)
    if (std::strcmp(table[i], word) == 0) return i;
  return -1;
}
