// Text lines (a message for the typewriter) and empty lines.
#include <cstring>

#include "scenario/core_state.h"
#include "graphics/effects/effect_queue.h"
#include "scenario/backlog/backlog.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_show.h"
#include "scenario/window/message_window.h"
#include "scenario/message/pending.h"
#include "scenario/saved/read_marks.h"
#include "scenario/saved/settings.h"
#include "scenario/script/script_error.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/script/statements.h"
#include "scenario/text/text_buffer.h"
#include "scenario/message/text_mode.h"
#include "scenario/script/token_reader.h"

namespace {

constexpr char8_t kNoTextWindow[] = u8"テキストを表示するカレントウィンドウが設定されていません。";
constexpr char8_t kNoNameWindow[] = u8"名前ラベルを表示するカレントウィンドウが設定されていません。";

// Output into g_pTextBuf that never passes its end (room for "\f" and NUL);
// once a part does not fit, nothing more is written, so no text has holes.
struct TextOut {
  size_t len = 0;
  bool full = false;
  static constexpr size_t kRoom = kTextBufSize - 3;
  void Put(const char* bytes, size_t n) {
    if (full || len + n > kRoom) {
      full = true;
      return;
    }
    std::memcpy(g_pTextBuf + len, bytes, n);
    len += n;
  }
  void Put(char c) { Put(&c, 1); }
};

// The text of the string variable an escape names; one that does not exist
// is told as it is in an expression.
const char* StringVarText(CScriptContext* ctx, const char* name) {
  const CVarNode* var = FindScriptVar(ctx, name);
  if (!var) ShowScriptErrorF(kCaptionDebug, u8"変数 %c%s は宣言されていません。", '$', name);
  return var && var->m_nType == VT_STRING ? static_cast<const char*>(var->m_pValue) : "";
}

// From '[' to after ']': the name goes into the text and into g_szSpeaker.
const char* CopySpeakerName(CScriptContext* ctx, const char* p, TextOut* out) {
  out->Put(*p++);
  CMsgWindow* window = RequireMsgWindow(kNoNameWindow);
  if (window) EnsureWindowShown(window);
  char name[kSpeakerSize];
  size_t nameLen = 0;
  auto addName = [&](const char* bytes, size_t n) {
    n = SjisFitLength(bytes, n, sizeof name - 1 - nameLen);
    std::memcpy(name + nameLen, bytes, n);
    nameLen += n;
  };
  while (*p && *p != ']') {
    if (*p == '\\' && p[1] != '\0') {
      // \s and a variable name: the variable's text joins the name.
      const char* start = p;
      p += 2;
      char var[kTokenBufSize];
      FetchToken(&p, var);
      out->Put(start, static_cast<size_t>(p - start));
      const char* text = StringVarText(ctx, var);
      addName(text, std::strlen(text));
      continue;
    }
    size_t n = SjisCharLen(p);
    out->Put(p, n);
    addName(p, n);
    p += n;
  }
  name[nameLen] = '\0';
  std::memcpy(g_szSpeaker, name, nameLen + 1);
  if (*p == ']') out->Put(*p++);
  if (window) {
    MoveToNextTextLine(window);
    window->m_nLine = 1;
  }
  return p;
}

// Copies the message into g_pTextBuf; returns the characters counted.
int CopyMessage(CScriptContext* ctx, const char* p, TextOut* out) {
  int count = 0;
  while (*p) {
    const char c = *p;
    if (IsSjisLeadByte(c)) {
      size_t n = SjisCharLen(p);
      out->Put(p, n);
      p += n;
      ++count;
    } else if (c == '[') {
      p = CopySpeakerName(ctx, p, out);
    } else if (c == '\\' || c == '@') {
      const char e = p[1];
      if (e == 'c' || e == 'C') {
        const char* start = p;
        p = EscapeNameEnd(p + 2);
        out->Put(start, static_cast<size_t>(p - start));
      } else if (EndsMessage(e)) {
        out->Put(p, 2);
        break;  // the rest of the line is dropped
      } else if (e == 'p' || e == 'P') {
        out->Put(p, 2);  // the line prompt: the typewriter waits there
        p += 2;
      } else if (e == 'n' || e == 'N') {
        out->Put(p, 2);
        p += 2;
        if (CMsgWindow* window = CurrentMsgWindow()) {
          ++window->m_nLine;
          window->m_nColumn = 0;
        }
      } else if (e >= '0' && e <= '9') {
        out->Put(p, 2);
        p += 2;
        ++count;
      } else if (e == 's' || e == 'S') {
        p += 2;
        char var[kTokenBufSize];
        FetchEscapeName(&p, var);
        const char* text = StringVarText(ctx, var);
        out->Put(text, std::strlen(text));
      } else {
        break;  // any other letter ends the text
      }
    } else {
      out->Put(*p++);
    }
  }
  return count;
}

bool NextLineIsEmpty(const CScriptContext* ctx) {
  const CVarNode* next = ctx->m_pLineNode ? ctx->m_pLineNode->m_pNext : nullptr;
  return next && next->m_nType == VT_STRING && VarText(const_cast<CVarNode*>(next))[0] == '\0';
}

// A message after one that ended without a prompt: the window is drawn anew
// with the log line before typing starts.
void RedrawAfterNoPrompt(CMsgWindow* window) {
  RestoreMessageWindow(window);
  ResetTextPosition(window);
  if (g_szSpeaker[0]) {
    DrawSpeakerName(g_szSpeaker, nullptr, 0, window->m_Frame.m_szName[0] != 0);
    MoveToNextTextLine(window);
    window->m_nLine = 1;
  }
  DrawTextRun(window, g_pLogLine);
  PresentMessageWindow(window, 0);
  window->m_nShown = 1;
  g_bNoPromptEnd = 0;
}

}  // namespace

void RunTextLine(CScriptContext* ctx, const char* line) {
  SetStepAgain(0);
  ctx->m_pRead = g_pTextBuf;
  g_nAutoChars = 0;
  TextOut out;
  const int count = CopyMessage(ctx, line, &out);
  g_pTextBuf[out.len] = '\0';
  if (g_nTextMode != 2 && NextLineIsEmpty(ctx)) std::strcpy(g_pTextBuf + out.len, "\\f");
  AddBacklogEntry(g_pTextBuf);
  MarkRead();

  CMsgWindow* window = RequireMsgWindow(kNoTextWindow);
  if (!window) return;
  if (window->m_nShown == 2) window->m_nShown = 0;
  if (g_bNoPromptEnd == 0) {
    window->m_nColumn = 0;
    window->m_nLine = 0;
  } else {
    RedrawAfterNoPrompt(window);
  }
  SetEffect(kEffectTypewriter, g_nCurMsgWnd);
  g_nPending = PND_MSG;

  g_nAutoChars = count;
  SetAutoDeadline(count);

  CCoreState* core = CoreState();
  if (g_nTextMode == 0 && core) {
    core->m_bSaveEnabled = 0;
    core->m_bLoadEnabled = 0;
  }
}

void RunEmptyLine() {
  if (g_nTextMode != 2 || g_pLogLine[0] == '\0' || g_bNoPromptEnd != 0) return;
  AddBacklogEntry("\\n");
  MarkRead();
  const size_t len = std::strlen(g_pLogLine);
  if (len + 2 < kLogLineSize) std::memcpy(g_pLogLine + len, "\\n", 3);
  CMsgWindow* window = CurrentMsgWindow();
  if (!window) return;
  window->m_nColumn = 0;
  window->m_nCursorX = window->m_nOriginX;
  if (window->m_nLine >= window->m_nLinesPerPage) {
    window->m_nCursorY = window->m_nOriginY;
    window->m_nLine = 0;
  } else {
    ++window->m_nLine;
    window->m_nCursorY = static_cast<int16_t>(window->m_nCursorY + LineStep(window));
  }
}
