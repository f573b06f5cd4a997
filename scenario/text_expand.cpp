/*
 * Expands one script text line into the text buffer. ExpandMessage walks the line by Shift-JIS
 * characters. It moves each '[...]' speaker part into g_szSpeaker, replaces \s escapes (and
 * backslashes inside a speaker name) with the text of a root string variable, and copies the other
 * known escapes through. ExpandTextLine cuts the result to fit the buffer and points the root
 * context's read position at it.
 */
#include "scenario/text_expand.h"

#include <cstring>
#include <string>

#include "scenario/message_window.h"
#include "scenario/script_context.h"
#include "scenario/sjis_text.h"
#include "scenario/text_buffer.h"
#include "scenario/token_reader.h"

namespace {

bool IsEscape(char c) { return c == '\\' || c == '@'; }

// A missing variable, or one that is not a string, expands to nothing.
const char* RootText(const char* name) {
  CVarNode* var = FindRootVar(name);
  return var && var->m_nType == VT_STRING ? VarText(var) : "";
}

// The string variable named after an escape's letter, at p.
const char* VariableText(const char** p) {
  char name[kTokenBufSize];
  FetchToken(p, name);
  return RootText(name);
}

// From after '[' to after ']' (or the end of the line).
const char* TakeSpeakerName(const char* p) {
  std::string name;
  while (*p && *p != ']') {
    if (*p == '\\') {
      // A backslash as the name's last byte ends the name rather than reading past the terminator.
      if (p[1] == '\0') break;
      p += 2;
      name += VariableText(&p);
      continue;
    }
    const size_t n = SjisCharLen(p);
    name.append(p, n);
    p += n;
  }
  SjisCopy(g_szSpeaker, sizeof g_szSpeaker, name.c_str());
  // Steps past ']'; when the line ends first, p stays on its NUL.
  return *p == ']' ? p + 1 : p;
}

std::string ExpandMessage(const char* p) {
  std::string out;
  // A line starting with a single-byte character other than '[' or an escape expands to nothing,
  // e.g. "abc" gives "".
  if (!IsSjisLeadByte(*p) && *p != '[' && !IsEscape(*p)) return out;
  while (*p) {
    if (*p == '[') {
      p = TakeSpeakerName(p + 1);
      continue;
    }
    if (!IsEscape(*p)) {
      const size_t n = SjisCharLen(p);
      out.append(p, n);
      p += n;
      continue;
    }
    const char e = p[1];
    if (e == 'c' || e == 'C') {
      // \c keeps itself and the single-byte characters after it, up to the next lead byte, '[' or
      // escape: "\c12あ" copies "\c12" and goes on at あ.
      const char* start = p;
      p += 2;
      while (*p && !IsSjisLeadByte(*p) && *p != '[' && !IsEscape(*p)) ++p;
      out.append(start, static_cast<size_t>(p - start));
    } else if (e == 'f' || e == 'F' || e == 'i' || e == 'I') {
      // \f and \i end the message: they are copied and the rest of the line is dropped.
      out.append(p, 2);
      break;
    } else if (e == 'n' || e == 'N' || (e >= '0' && e <= '9')) {
      out.append(p, 2);
      p += 2;
    } else if (e == 's' || e == 'S') {
      p += 2;
      out += VariableText(&p);
    } else {
      break;  // no message goes on past an escape it does not know
    }
  }
  return out;
}

}  // namespace

void ExpandTextLine(const char* line) {
  const std::string text = ExpandMessage(line);
  // Room is kept for the "\f" a page end adds.
  const size_t n = SjisFitLength(text.c_str(), text.size(), kTextBufSize - 3);
  std::memcpy(g_pTextBuf, text.data(), n);
  g_pTextBuf[n] = '\0';
  // From here on the root context reads the expanded copy, not the script line.
  g_ScriptRoot.m_pRead = g_pTextBuf;
}
