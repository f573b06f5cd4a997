#include "scenario/script/script_line.h"

#include <cstring>
#include <string_view>

#include "frame/sjis_text.h"
#include "scenario/script/script_error.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/script/token_reader.h"

namespace {

bool IsLineEnd(const char* p) { return p[0] == '\r' && p[1] == '\n'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void ConsumeLineEnd(const char** p) {
  if (IsLineEnd(*p)) *p += 2;
}

// Skips the rest of the physical line together with its line end.
void SkipLine(const char** p) {
  SkipToLineEnd(p);
  ConsumeLineEnd(p);
}

bool StartsStatement(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '^' || c == ':' || c == '$' || c == '%' || c == '!';
}

// The destination of one logical line: always terminated; once a character
// does not fit, nothing more is written, so a cut line never has a gap.
class LineOut {
 public:
  LineOut(char* dst, size_t size) : m_pStart(dst), m_pEnd(dst), m_nRoom(size - 1) { *dst = '\0'; }

  void Put(const char* s, size_t n) {
    if (n > m_nRoom) {
      m_nRoom = 0;
      return;
    }
    std::memcpy(m_pEnd, s, n);
    m_pEnd += n;
    m_nRoom -= n;
    *m_pEnd = '\0';
  }
  // Copies the character at *p and moves past it.
  void Char(const char** p) {
    size_t n = SjisCharLen(*p);
    Put(*p, n);
    *p += n;
  }
  // Drops what was written from `at` on.
  void CutAt(char* at) {
    m_nRoom += size_t(m_pEnd - at);
    m_pEnd = at;
    *m_pEnd = '\0';
  }
  char* End() const { return m_pEnd; }
  std::string_view Text() const { return std::string_view(m_pStart, size_t(m_pEnd - m_pStart)); }

 private:
  char* m_pStart;
  char* m_pEnd;
  size_t m_nRoom;
};

// Every byte to the line end is kept but blanks, quoted or not; '#' ends it.
void ReadStatement(const char** p, LineOut* out) {
  while (**p && !IsLineEnd(*p)) {
    if (**p == '#') {
      SkipToLineEnd(p);
      break;
    }
    if (IsBlank(**p))
      ++*p;
    else
      out->Char(p);
  }
  ConsumeLineEnd(p);
}

// "/A/B//": the double-byte characters and the slashes, over as many physical
// lines as it takes; "//" ends the list and its physical line.
void ReadChoice(const char** p, LineOut* out) {
  while (**p) {
    char c = **p;
    if (IsLineEnd(*p)) {
      *p += 2;
    } else if (c == '#') {
      SkipToLineEnd(p);
    } else if (c == '/') {
      out->Char(p);
      if (**p == '/') {
        out->Char(p);
        SkipLine(p);
        return;
      }
    } else if (IsSjisLeadByte(c)) {
      out->Char(p);
    } else {
      ++*p;  // blanks, signs, and single-byte letters and digits have no place here
    }
  }
}

void BadText(const LineOut& out, const char8_t* caption) { ShowScriptError(out.Text(), caption); }

// A byte a message may not hold: written, shown, and the text ends; the rest
// of the physical line is read as the next logical line.
void RefuseByte(const char** p, LineOut* out) {
  out->Put(*p, 1);
  ++*p;
  BadText(*out, u8"表示文字列が不正です。");
}

void BadName() { ShowScriptError(SjisText(u8"名前表示指定が不正です。"), kCaptionDebug); }

// Copies the bytes that follow an escape (EscapeNameEnd). After a string
// variable's name they stay too: the message shows them as they stand.
void CopyEscapeName(const char** p, LineOut* out, bool keepBlanks) {
  for (const char* end = EscapeNameEnd(*p); *p < end; ++*p)
    if (keepBlanks || !IsBlank(**p)) out->Put(*p, 1);
}

// After the escape prefix at *p. False when the text must end here.
bool ReadEscape(const char** p, LineOut* out) {
  char* at = out->End();
  switch ((*p)[1]) {
    case 'c':
    case 'C':  // voice: its name may end the physical line without ending the text
      out->Put(*p, 2);
      *p += 2;
      CopyEscapeName(p, out, true);
      ConsumeLineEnd(p);
      return true;
    case 's':
    case 'S':  // string variable
      out->Put(*p, 2);
      *p += 2;
      CopyEscapeName(p, out, false);
      return true;
    case 'i': case 'I': case 'n': case 'N': case 'p': case 'P': case 'f': case 'F':
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
      out->Put(*p, 2);
      *p += 2;
      return true;
    case 'h': case 'H': case 't': case 'T': case 'v': case 'V':
      // Accepted without a meaning: dropped, so the reader moves on.
      *p += 2;
      return true;
    default:
      // Cut before the prefix, so no message ends in half an escape.
      out->CutAt(at);
      SkipToLineEnd(p);
      BadText(*out, u8"表示文字列が不正です");
      return false;
  }
}

// At '['. Returns false when the text must end here.
bool ReadSpeakerName(const char** p, LineOut* out) {
  out->Char(p);
  while (**p && **p != ']' && !IsLineEnd(*p)) out->Char(p);
  if (**p != ']') {
    // Not closed on its line: the name and the message end with the line,
    // whose end is taken whole, so the next line is read whole.
    BadName();
    if (**p) {
      ConsumeLineEnd(p);
      BadText(*out, u8"表示文字列が不正です。");
    }
    return false;
  }
  out->Char(p);
  SkipBlanks(p);
  if (**p == '#' || IsLineEnd(*p)) {
    // The name alone on its line: the message goes on with the next line
    // when that holds text; any other line is left whole for the next read.
    SkipLine(p);
    const char* next = *p;
    SkipBlanks(&next);
    return IsSjisLeadByte(*next) || *next == '@' || *next == '\\';
  } else if (**p && !IsSjisLeadByte(**p)) {
    BadName();
  }
  return true;
}

void ReadText(const char** p, LineOut* out, bool joinLines) {
  bool named = false;
  bool ended = false;  // a page end or an end without prompt: no line may join
  while (**p) {
    char c = **p;
    if (IsLineEnd(*p)) {
      *p += 2;
      // A speaker name joins the lines of its message in every mode.
      bool join = (named || joinLines) && !ended;
      if (!join || !(IsSjisLeadByte(**p) || **p == '@')) return;
      out->Put("\\n", 2);
    } else if (IsBlank(c)) {
      ++*p;
    } else if (c == '#') {
      SkipLine(p);
      return;
    } else if (IsSjisLeadByte(c)) {
      out->Char(p);
    } else if (c == '[') {
      if (!ReadSpeakerName(p, out)) return;
      named = true;
    } else if (c == '\\' || c == '@') {
      if (EndsMessage((*p)[1])) ended = true;
      if (!ReadEscape(p, out)) return;
    } else {
      RefuseByte(p, out);
      return;
    }
  }
}

}  // namespace

void SkipToLineEnd(const char** read) {
  const char* p = *read;
  while (*p && !IsLineEnd(p)) ++p;
  *read = p;
}

char* ReadScriptLine(char* dst, size_t dstSize, const char** read, bool joinLines) {
  LineOut out(dst, dstSize);
  for (;;) {
    SkipBlanks(read);
    const char* p = *read;
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '\0') return dst;
    if (IsLineEnd(p)) {
      *read += 2;
      return dst;
    }
    if (c == '#') {
      SkipLine(read);
      continue;
    }
    if (IsSjisLeadByte(c) || c == '[' || c == '\\' || c == '@')
      ReadText(read, &out, joinLines);
    else if (StartsStatement(c))
      ReadStatement(read, &out);
    else if (c == '/')
      ReadChoice(read, &out);
    else
      SkipToLineEnd(read);  // its line end makes a second empty line
    return dst;
  }
}
