#include "scenario/text/text_expand.h"

#include <cstring>
#include <string>

#include "scenario/window/message_window.h"
#include "scenario/script/script_context.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/text/text_buffer.h"
#include "scenario/script/token_reader.h"

namespace {

bool IsEscape(char c) { return c == '\\' || c == '@'; }

struct Expansion {
  std::string text;
  bool named = false;  // a speaker name was met; the last one counts
  std::string speaker;
};

// The string variable named at p: after an escape's letter by the message
// rule, inside a speaker name as a token.
const char* VariableText(const char** p, CVarNode* const* vars, bool inName = false) {
  char name[kTokenBufSize];
  if (inName)
    FetchToken(p, name);
  else
    FetchEscapeName(p, name);
  CVarNode* var = VarListFind(vars, name);
  return var && var->m_nType == VT_STRING ? VarText(var) : "";
}

// From after '[' to after ']' (or the end of the line).
const char* TakeSpeakerName(const char* p, CVarNode* const* vars, Expansion* out) {
  std::string name;
  while (*p && *p != ']') {
    if (*p == '\\') {
      if (p[1] == '\0') break;
      p += 2;
      name += VariableText(&p, vars, true);
      continue;
    }
    const size_t n = SjisCharLen(p);
    name.append(p, n);
    p += n;
  }
  out->named = true;
  out->speaker = std::move(name);
  return *p == ']' ? p + 1 : p;
}

Expansion ExpandMessage(const char* p, CVarNode* const* vars) {
  Expansion expansion;
  std::string& out = expansion.text;
  if (!IsSjisLeadByte(*p) && *p != '[' && !IsEscape(*p)) return expansion;
  while (*p) {
    if (*p == '[') {
      p = TakeSpeakerName(p + 1, vars, &expansion);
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
      const char* start = p;
      p = EscapeNameEnd(p + 2);
      out.append(start, static_cast<size_t>(p - start));
    } else if (EndsMessage(e)) {
      out.append(p, 2);
      break;
    } else if (e == 'n' || e == 'N' || e == 'p' || e == 'P' || (e >= '0' && e <= '9')) {
      out.append(p, 2);
      p += 2;
    } else if (e == 's' || e == 'S') {
      p += 2;
      out += VariableText(&p, vars);
    } else {
      break;  // no message goes on past an escape it does not know
    }
  }
  // Room is kept for the "\f" a page end adds.
  out.resize(SjisFitLength(out.c_str(), out.size(), kTextBufSize - 3));
  return expansion;
}

}  // namespace

std::string ExpandedMessage(const char* line, CVarNode* const* vars) { return ExpandMessage(line, vars).text; }

void ExpandTextLine(const char* line) {
  const Expansion expansion = ExpandMessage(line, &g_ScriptRoot.m_pVars);
  if (expansion.named) SjisCopy(g_szSpeaker, sizeof g_szSpeaker, expansion.speaker.c_str());
  std::memcpy(g_pTextBuf, expansion.text.data(), expansion.text.size());
  g_pTextBuf[expansion.text.size()] = '\0';
  g_ScriptRoot.m_pRead = g_pTextBuf;
}
