/*
 * Copies the running game's state into a SaveSlotRecord and changes nothing in the engine.
 * CaptureSlotRecord clears the record and reads the globals and the root script context. Each
 * helper turns one engine object (a variable node, stack frame, window, sprite, wait button or
 * gauge) into its slot counterpart, and gives defaults for a null pointer or a blank name. Fixed
 * char fields stop at their first NUL or at their size, and a pointer into the text buffer is kept
 * only when it lies inside the buffer. File numbering is recorded for the script's file and for
 * each "gsb" frame's file, at most once per file.
 */
#include "scenario/saved/save_slot_capture.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "graphics/picture/colour_filters.h"
#include "graphics/scene/scene_compose.h"
#include "graphics/scene/scene_state.h"
#include "graphics/scene/sprite.h"
#include "scenario/backlog/backlog_list.h"
#include "scenario/backlog/backlog_page.h"
#include "scenario/message/choice.h"
#include "scenario/core_state.h"
#include "scenario/script/directives.h"
#include "scenario/scene/gauge.h"
#include "scenario/window/message_window.h"
#include "scenario/script/named_constants.h"
#include "scenario/message/pending.h"
#include "scenario/saved/save_slots.h"
#include "scenario/script/script_context.h"
#include "scenario/script/script_file.h"
#include "scenario/script/script_position.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/text/text_buffer.h"
#include "scenario/message/text_mode.h"
#include "scenario/message/wait_buttons.h"
#include "scenario/commands/window_title.h"
#include "sound/sound_levels.h"

namespace {

// Reads the array up to its first NUL, or all N bytes when it has none, so an unterminated field
// never reads past its end.
template <size_t N>
std::string Text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// The text at p inside the text buffer, up to its terminator or the end of
// the buffer; nothing when p lies outside it.
std::string BufferText(const char* p) {
  if (p < g_pTextBuf || p >= g_pTextBuf + kTextBufSize) return {};
  // The limit is the number of bytes left before the buffer's end: p at offset kTextBufSize - 10
  // reads at most 10 bytes.
  return std::string(p, strnlen(p, static_cast<size_t>(g_pTextBuf + kTextBufSize - p)));
}

// Copies the raw four bytes, so int and float cells are stored the same way; a null cell gives 0.
uint32_t Bits(const void* cell) {
  uint32_t bits = 0;
  if (cell) std::memcpy(&bits, cell, 4);
  return bits;
}

// Recursive: a list node's elements become nested values in chain order. Types other than the four
// handled keep only their name and type.
void ValueOf(CVarNode* node, SlotValue* v) {
  v->name = node->m_szName;
  v->type = node->m_nType;
  switch (node->m_nType) {
    case VT_INT:
    case VT_FLOAT: v->bits = Bits(node->m_pValue); break;
    case VT_STRING:
      if (node->m_pValue) v->text = VarText(node);
      break;
    case VT_LIST:
      for (CVarNode* e = node->m_pList; e; e = e->m_pNext) ValueOf(e, &v->elements.emplace_back());
      break;
    default: break;
  }
}

// The nodes are counted first so the vector is reserved once to its final size.
std::vector<SlotValue> ListOf(CVarNode* list) {
  size_t count = 0;
  for (CVarNode* node = list; node; node = node->m_pNext) ++count;
  std::vector<SlotValue> out;
  out.reserve(count);
  for (CVarNode* node = list; node; node = node->m_pNext) ValueOf(node, &out.emplace_back());
  return out;
}

// When FrameElement finds nothing, the text is empty, as ElementInt below gives 0.
std::string ElementText(CVarNode* frame, int n) {
  CVarNode* e = FrameElement(frame, n, VT_STRING);
  return e ? VarText(e) : "";
}

int32_t ElementInt(CVarNode* frame, int n) {
  CVarNode* e = FrameElement(frame, n, VT_INT);
  return e ? VarInt(e) : 0;
}

// Element order by frame kind: "jsb" holds the section, then the line; "gsb" holds the file,
// section, line and sub-label; an int "wh" node keeps its own value as the line. Any other frame
// keeps only its name.
SlotFrame FrameOf(CVarNode* node) {
  SlotFrame f;
  f.name = node->m_szName;
  if (f.name == "jsb") {
    f.section = ElementText(node, 0);
    f.line = ElementInt(node, 1);
  } else if (f.name == "gsb") {
    f.file = ElementText(node, 0);
    f.section = ElementText(node, 1);
    f.line = ElementInt(node, 2);
    f.subLabel = ElementText(node, 3);
  } else if (f.name == "wh" && node->m_nType == VT_INT) {
    f.line = VarInt(node);
  }
  return f;
}

// A blank name means there is no icon, and only present = false is recorded.
SlotIcon IconOf(const CSprite& icon, int32_t mode) {
  SlotIcon out;
  out.present = icon.m_szName[0] != '\0';
  if (!out.present) return out;
  out.name = Text(icon.m_szName);
  out.x = icon.m_nX;
  out.y = icon.m_nY;
  out.lastCel = icon.m_nLastCel;
  out.mode = mode;
  return out;
}

SlotWindow WindowOf(const CMsgWindow& w) {
  SlotWindow out;
  // The darken and fill colours are copied whole as byte arrays.
  std::copy(std::begin(w.m_abDarken), std::end(w.m_abDarken), out.darken);
  out.x = w.m_nX;
  out.y = w.m_nY;
  out.w = w.m_nW;
  out.h = w.m_nH;
  out.darkenPercent = w.m_nDarkenPercent;
  out.innerX = w.m_nInnerX;
  out.innerY = w.m_nInnerY;
  out.innerW = w.m_nInnerW;
  out.innerH = w.m_nInnerH;
  std::copy(std::begin(w.m_abFill), std::end(w.m_abFill), out.fill);
  out.opacity = w.m_nOpacity;
  out.originX = w.m_nOriginX;
  out.originY = w.m_nOriginY;
  out.lineGap = w.m_nLineGap;
  out.charGap = w.m_nCharGap;
  out.linesPerPage = w.m_nLinesPerPage;
  out.charsPerLine = w.m_nCharsPerLine;
  out.hasFrame = w.m_Frame.m_szName[0] != '\0';
  if (out.hasFrame) {
    out.frame = Text(w.m_Frame.m_szName);
    out.frameX = w.m_Frame.m_nX;
    out.frameY = w.m_Frame.m_nY;
  }
  out.fp = IconOf(w.m_FpIcon, w.m_nFpMode);
  out.pp = IconOf(w.m_PpIcon, 0);
  out.hasButtons = w.m_pButtons != nullptr;
  // Buttons are walked along the sprite-head chain and each one is cast to CButton. A tooltip is
  // kept only when it exists and has a name.
  for (const CSpriteHead* head = w.m_pButtons; head; head = head->m_pNext) {
    const auto& b = static_cast<const CButton&>(*head);
    SlotWindowButton sb;
    sb.image = Text(b.m_szName);
    sb.command = Text(b.m_szCommand);
    sb.x = b.m_nX;
    sb.y = b.m_nY;
    if (const CSprite* tip = b.m_pTooltip; tip && tip->m_szName[0]) {
      sb.tooltip = Text(tip->m_szName);
      sb.tipX = tip->m_nX;
      sb.tipY = tip->m_nY;
    }
    out.buttons.push_back(std::move(sb));
  }
  return out;
}

// A null sprite gives a default record. An unnamed sprite still keeps its class, blend, anchor and
// seq.
SlotSprite SpriteOf(const CSprite* s) {
  SlotSprite out;
  if (!s) return out;
  if (s->m_szName[0]) {
    out.name = Text(s->m_szName);
    out.x = s->m_nX;
    out.y = s->m_nY;
    out.lastCel = s->m_nLastCel;
    out.cel = s->m_nCel;
  }
  out.layerClass = s->m_nClass;
  out.blend = s->m_nBlend;
  out.anchor = s->m_nAnchor;
  out.seq = s->m_nSeq;
  return out;
}

SlotWaitButton WaitButtonOf(const CButton* b) {
  SlotWaitButton out;
  if (!b) return out;
  // The caption is kept even when the button has no picture name.
  out.caption = Text(b->m_szCaption);
  if (!b->m_szName[0]) return out;
  out.name = Text(b->m_szName);
  out.x = b->m_nX;
  out.y = b->m_nY;
  out.captionDx = b->m_nCaptionDx;
  out.captionDy = b->m_nCaptionDy;
  return out;
}

SlotGauge GaugeOf(const CGauge* g) {
  SlotGauge out;
  if (!g) return out;
  out.red = g->m_nRed;
  out.green = g->m_nGreen;
  out.blue = g->m_nBlue;
  out.x = g->m_nX;
  out.y = g->m_nY;
  out.w = g->m_nW;
  out.h = g->m_nH;
  out.tint = g->m_nTint;
  out.shown = static_cast<int8_t>(g->m_bShown);
  out.direction = g->m_nDirection;
  out.max = g->m_nMax;
  out.value = g->m_nValue;
  return out;
}

SlotOverlays OverlaysOf() {
  const CSceneState& scene = *SceneState();
  const CCoreState* core = CoreState();
  SlotOverlays o;
  o.rasterPhase = scene.m_nRasterPhase;
  o.rasterKind = scene.m_nRasterKind;
  o.fillColour = g_dwFillColor;
  // Without a core state, the read colour is recorded as 1.
  o.readColour = core ? core->m_bReadColour : 1;
  o.cancelValue = g_nCancelButton;
  o.fallState = scene.m_Fall.m_nState;
  o.fallKind = scene.m_Fall.m_nType;
  o.filterState = scene.m_Filter.m_nState;
  o.filterName = Text(scene.m_Filter.m_szName);
  o.scrollX = scene.m_Filter.m_nSpeedX;
  o.scrollY = scene.m_Filter.m_nSpeedY;
  return o;
}

// How the run numbers `file`, once per file; nothing for a file not put in
// place in this run.
void AddNumbering(const std::string& file, std::vector<SlotFileNumbering>* numbering) {
  // joinLines is kept only when FileNumbering reports the file. A name already present, compared
  // without regard to case, is skipped, so the first entry wins.
  bool joinLines = true;
  if (file.empty() || !FileNumbering(file.c_str(), &joinLines)) return;
  for (const SlotFileNumbering& n : *numbering)
    if (SameNameNoCase(n.file.c_str(), file.c_str())) return;
  numbering->push_back({file, joinLines});
}

// The voice of the last backlog entry; empty when the list is empty or its tail is not a backlog
// entry.
std::string NewestVoice() {
  CVarNode* newest = VarListTail(g_pBacklogList);
  return newest && newest->m_nType == VT_BACKLOG ? Text(BacklogHeader(newest)->szVoice) : "";
}

}  // namespace

void CaptureSlotRecord(SaveSlotRecord* record) {
  SaveSlotRecord& r = *record;
  // Clearing first stops vectors from an earlier capture into the same record from being extended.
  r = SaveSlotRecord{};
  const CScriptContext& root = g_ScriptRoot;
  r.caption = Text(g_szCaption);
  r.comment = Text(g_szSaveComment);
  r.voice = NewestVoice();
  r.file = Text(root.m_szFile);
  r.section = Text(g_szSection);
  r.subLabel = Text(g_szSubLabel);
  r.line = root.m_nLine;
  const bool readInBuffer = root.m_pRead >= g_pTextBuf && root.m_pRead < g_pTextBuf + kTextBufSize;
  // An offset into the text buffer: m_pRead at g_pTextBuf + 120 gives 120. A read pointer outside
  // the buffer gives 0.
  r.readOffset = readInBuffer ? static_cast<int32_t>(root.m_pRead - g_pTextBuf) : 0;
  // Bounded by kLogLineSize, so an unterminated log line is cut at that size.
  r.logLine = std::string(g_pLogLine, strnlen(g_pLogLine, kLogLineSize));
  r.currentText = BufferText(root.m_pTextStart);
  r.bgmMode = g_nBgmMode;
  r.bgmKeep = g_bBgmKeep;
  r.bgmName = Text(g_szBgmName);
  r.seMode = g_nSeMode;
  r.seName = Text(g_szSeName);
  r.envMode = g_nEnvMode;
  r.envName = Text(g_szEnvName);
  r.monoMode = g_nMonoMode;
  r.curMsgWnd = g_nCurMsgWnd;
  r.textMode = g_nTextMode;
  r.pending = g_nPending;
  r.noPromptEnd = g_bNoPromptEnd;

  // Frames are stored in the list's order, starting from m_pStack.
  for (CVarNode* frame = root.m_pStack; frame; frame = frame->m_pNext) r.stack.push_back(FrameOf(frame));
  // The script's own file comes first, then each "gsb" frame's file; AddNumbering drops repeats.
  AddNumbering(r.file, &r.numbering);
  for (const SlotFrame& f : r.stack)
    if (f.name == "gsb") AddNumbering(f.file, &r.numbering);
  r.vars = ListOf(root.m_pVars);
  r.consts = ListOf(g_pConstList);
  // The count is clamped to kChoiceMax, so no more choices are read than the table holds.
  for (int i = 0; i < std::min(g_nChoiceCount, kChoiceMax); ++i) {
    const CChoice& c = *g_apChoice[i];
    r.choices.push_back({c.x, c.y, c.w, c.h, Text(c.szText)});
  }
  // A null window entry becomes a default SlotWindow so that indices such as curMsgWnd still line
  // up. Each table loop here is skipped entirely when its table pointer is null.
  for (int i = 0; g_ppMsgWnd && i < g_nMsgWndCount; ++i)
    r.windows.push_back(g_ppMsgWnd[i] ? WindowOf(*g_ppMsgWnd[i]) : SlotWindow{});
  // Null sprite pointers become default records through SpriteOf, which keeps each sprite at its
  // index; wait buttons and gauges below do the same.
  for (int i = 0; g_ppSprite && i < g_nSpriteCount; ++i) r.sprites.push_back(SpriteOf(g_ppSprite[i]));
  r.overlays = OverlaysOf();
  for (int i = 0; g_ppButton && i < g_nButtonCount; ++i) r.buttons.push_back(WaitButtonOf(g_ppButton[i]));
  for (int i = 0; g_ppGauge && i < g_nGaugeCount; ++i) r.gauges.push_back(GaugeOf(g_ppGauge[i]));
}
