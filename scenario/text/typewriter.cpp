#include "scenario/text/typewriter.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "frame/app_frame.h"
#include "frame/sjis_text.h"
#include "graphics/screen/draw_rect.h"
#include "graphics/effects/effect_queue.h"
#include "scenario/commands/general_commands.h"
#include "scenario/text/line_break.h"
#include "scenario/text/log_line.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_show.h"
#include "scenario/window/message_window.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "scenario/saved/read_marks.h"
#include "scenario/script/script_context.h"
#include "scenario/script/script_error.h"
#include "scenario/saved/settings.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/message/skip_toggle.h"
#include "scenario/sound/play_by_kind.h"
#include "scenario/text/text_buffer.h"
#include "scenario/text/text_glyph.h"

namespace {

constexpr int kSpeedWholeText = 3;
constexpr int kSpeedNoWaits = 4;
constexpr uint32_t kGlyphPaceMs[] = {90, 45, 16};  // text speeds 0, 1, 2
constexpr int32_t kEffectPageClear = 1;

// What one step draws reaches the window, cut to the window's area (its
// frame image's size, or its rectangle without one).
class StepCollector : public CUBitBlt {
 public:
  explicit StepCollector(const CMsgWindow* window) {
    const bool framed = window->m_Frame.m_szName[0] != '\0';
    m_rcArea = RECT{window->m_nX, window->m_nY,
                    window->m_nX + (framed ? window->m_Frame.m_nWidth : window->m_nW),
                    window->m_nY + (framed ? window->m_Frame.m_nHeight : window->m_nH)};
  }
  void Add(int dx, int dy, int sx, int sy, int w, int h) override {
    const int64_t left = std::max<int64_t>(dx, m_rcArea.left), top = std::max<int64_t>(dy, m_rcArea.top);
    const int64_t right = std::min<int64_t>(int64_t{dx} + w, m_rcArea.right);
    const int64_t bottom = std::min<int64_t>(int64_t{dy} + h, m_rcArea.bottom);
    if (right <= left || bottom <= top) return;
    CUBitBlt::Add(static_cast<int>(left), static_cast<int>(top), static_cast<int>(sx + (left - dx)),
                  static_cast<int>(sy + (top - dy)), static_cast<int>(right - left),
                  static_cast<int>(bottom - top));
  }

 private:
  RECT m_rcArea{};
};

bool InTextBuf(const char* p) {
  const auto at = reinterpret_cast<uintptr_t>(p), start = reinterpret_cast<uintptr_t>(g_pTextBuf);
  return at >= start && at < start + kTextBufSize;
}

char*& ReadPos() { return g_ScriptRoot.m_pRead; }

// Paces the glyphs of skip state 1 by the text speed; false while the next
// glyph is not yet due.
bool GlyphDue() {
  if (g_nSkipState != 1) return true;
  const uint32_t now = AppFrame().Now();
  if (g_nTextSpeed >= 0 && g_nTextSpeed < kSpeedWholeText) {
    if (now - g_dwLastGlyphTime < kGlyphPaceMs[g_nTextSpeed]) return false;
  } else if (g_nTextSpeed == kSpeedWholeText) {
    g_nSkipState = 2;
  }
  g_dwLastGlyphTime = now;
  return true;
}

// Prompts wait and voices play unless skipping or at the fastest speeds.
bool PromptsWait() { return !IsSkipping() && g_nTextSpeed < kSpeedNoWaits; }

void CollectWindow(const CMsgWindow* w, CDrawRect* out) { out->Add(w->m_nX, w->m_nY, w->m_nX, w->m_nY, w->m_nW, w->m_nH); }

// A prompt icon at the text cursor, or at the start of the next line when
// the line is full.
void PlaceIcon(CSprite* icon, const CMsgWindow* w) {
  const bool roomOnLine = w->m_nColumn < w->m_nCharsPerLine;
  icon->m_nX = roomOnLine ? w->m_nCursorX : w->m_nOriginX;
  icon->m_nY = static_cast<int16_t>(roomOnLine ? w->m_nCursorY : w->m_nCursorY + LineStep(w));
}

void ShowLinePrompt(CMsgWindow* w, CDrawRect* out) {
  g_dwPromptAnimStart = 0;
  g_nPending = PND_PROMPT;
  CollectWindow(w, out);
}

// The text typed so far goes to the log line; the page's text is read.
void EndTypedText() {
  LogTypedText(g_ScriptRoot.m_pTextStart, ReadPos());
  g_ScriptRoot.m_pTextStart = g_pTextBuf;
  MarkRead();
}

// Each item below returns true when the step stops.

bool TypeTextEnd(CMsgWindow* w, CDrawRect* out) {
  if (ReadPos() == g_pTextBuf) {
    // An empty message has nothing to wait for.
    if (g_nPending == PND_MSG) {
      PopEffect();
      ReleaseWait();
    }
    return true;
  }
  EndTypedText();
  AppendToLogLine("\\n", 2);
  PlaceIcon(&w->m_PpIcon, w);
  WrapLine(w);
  if (PromptsWait()) {
    ShowLinePrompt(w, out);
    g_nSkipState = 1;
  } else {
    ReleaseWait();
  }
  g_bFrameDue = 0;
  return true;
}

bool TypeSpeakerName(CMsgWindow* w, CDrawRect* out) {
  DrawSpeakerName(g_szSpeaker, out, 1, w->m_Frame.m_szName[0] != '\0');
  char*& read = ReadPos();
  ++read;
  while (*read != '\0' && *read != ']') read += SjisCharLen(read);
  if (*read == ']') ++read;
  w->m_nColumn = w->m_nLine = 0;
  w->m_nCursorX = w->m_nOriginX;
  w->m_nCursorY = static_cast<int16_t>(w->m_nCursorY + LineStep(w));
  return false;
}

void TypeGlyph(CMsgWindow* w, CDrawRect* out) {
  out->Add(w->m_nX + w->m_nCursorX, w->m_nY + w->m_nCursorY, w->m_nX + w->m_nCursorX,
           w->m_nY + w->m_nCursorY, GlyphAdvance(w), LineStep(w));
  ReadPos() += PutTextGlyph(w, ReadPos());
}

void TrackQuotes(uint16_t code) {
  switch (code) {
    case 0x8175: case 0x8177: case 0x8169:  // 「 『 （
      ++g_nQuoteDepth;
      break;
    case 0x8176: case 0x8178: case 0x816A:  // 」 』 ）
      if (--g_nQuoteDepth < 1) g_szSpeaker[0] = '\0';
      break;
    default:
      break;
  }
}

bool TypeVoice() {
  char*& read = ReadPos();
  const char* name = read + 2;
  const CVarNode* prefix = FindRootVar("cv");
  if (!prefix || prefix->m_nType != VT_STRING) {
    ShowScriptError(SjisText(u8"cvコマンドが未使用です。"), kCaptionDebug);
    read += 2;  // the name is typed as text from the next step on
    return true;
  }
  const size_t length = VoiceNameLength(name, false);
  std::string file = static_cast<const char*>(prefix->m_pValue);
  file.append(name, length);
  read += 2 + length;
  if (PromptsWait()) PlayNamedSound("cv", file.data(), 1, 0);
  return false;
}

bool TypePageEnd(CMsgWindow* w) {
  PopEffect();
  if (IsSkipping()) {
    SetEffect(kEffectPageClear, g_nCurMsgWnd);
    g_bFrameDue = 0;
    return true;
  }
  if (w->m_nFpMode == -1) PlaceIcon(&w->m_FpIcon, w);
  g_dwPromptAnimStart = 0;
  g_nPending = PND_FPROMPT;
  CmdSaveEnable();
  CmdLoadEnable();
  ReadPos() += 2;
  EndTypedText();
  g_bFrameDue = 0;
  return true;
}

void TypeLinePrompt(CMsgWindow* w, CDrawRect* out) {
  // Skip state 2 passes line prompts, as skipping does.
  if (g_nSkipState == 0 || g_nSkipState == 1) {
    PlaceIcon(&w->m_PpIcon, w);
    ShowLinePrompt(w, out);
  }
  ReadPos() += 2;
  LogTypedText(g_ScriptRoot.m_pTextStart, ReadPos());
  g_ScriptRoot.m_pTextStart = ReadPos();
  g_bFrameDue = 0;
}

bool TypeEndWithoutPrompt() {
  ReadPos() += 2;
  EndTypedText();
  g_bNoPromptEnd = 1;
  ReleaseWait();
  PopEffect();
  g_bFrameDue = 0;
  return true;
}

bool TypeEscape(CMsgWindow* w, CDrawRect* out) {
  const char c = ReadPos()[1];
  if (c >= '0' && c <= '9') {
    TypeGlyph(w, out);
    return false;
  }
  switch (c) {
    case 'c': case 'C': return TypeVoice();
    case 'f': case 'F': return TypePageEnd(w);
    case 'n': case 'N':
      WrapLine(w);
      ReadPos() += 2;
      return false;
    case 'p': case 'P':
      TypeLinePrompt(w, out);
      return false;
    case 'i': return TypeEndWithoutPrompt();
    default:
      ++ReadPos();  // the letter is read as text
      return false;
  }
}

bool TypeItem(CMsgWindow* w, CDrawRect* out) {
  const char* read = ReadPos();
  if (*read == '\0') return TypeTextEnd(w, out);
  if (*read == '[') return TypeSpeakerName(w, out);
  if (IsEscapeMark(*read)) return TypeEscape(w, out);
  const uint16_t code = static_cast<uint16_t>(static_cast<uint8_t>(read[0]) << 8 | static_cast<uint8_t>(read[1]));
  TypeGlyph(w, out);
  TrackQuotes(code);
  return false;
}

// Outside skip states 2, 4 and 8 a step types one item. Reading only what
// was read before, skipping stops at unread text: skip mode goes off, the
// skip key counts no more until it is pressed again.
bool TypesOn() {
  if (g_nPending == PND_PROMPT) return false;
  if (g_nSkipState != 2 && !IsSkipping()) return false;
  if (g_bSkipReadOnly != 1 || IsLineRead(g_ScriptRoot.m_nLine)) return true;
  if (g_nSkipState == 8) {
    ToggleSkip();
    return false;
  }
  if (g_nSkipState == 4) {
    g_nSkipState = 1;
    return false;
  }
  return true;
}

}  // namespace

// Only the typing wait types. With no wait, a text is typed on only after
// its line prompt was clicked (its logged part ends inside it): a finished
// text, whose typing code stays in the effect slot, is never typed again
// when a later line puts the read position back at the start of the buffer.
bool HasTextToType() {
  return g_nPending == PND_MSG || (g_nPending == 0 && g_ScriptRoot.m_pTextStart != g_pTextBuf);
}

void TypeMessageText() {
  if (g_EffectQueue[0].nCode != kEffectTypewriter) return;
  if (!InTextBuf(ReadPos())) ReadPos() = g_pTextBuf;
  if (!InTextBuf(g_ScriptRoot.m_pTextStart)) g_ScriptRoot.m_pTextStart = g_pTextBuf;
  CMsgWindow* w = CurrentMsgWindow();
  if (!w) {
    // Nothing can be typed without a window; the script is not held up.
    if (g_nPending == PND_MSG) {
      PopEffect();
      ReleaseWait();
    }
    return;
  }
  if (!HasTextToType()) return;
  if (w->m_nShown == 0) EnsureWindowShown(w);
  if (!GlyphDue()) return;
  StepCollector out(w);
  while (!TypeItem(w, &out) && TypesOn()) {
  }
}
