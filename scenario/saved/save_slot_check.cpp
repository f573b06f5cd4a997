#include "scenario/saved/save_slot_check.h"

#include <algorithm>
#include <string>

#include "scenario/message/choice.h"
#include "scenario/message/pending.h"
#include "scenario/message/text_mode.h"
#include "scenario/message/wait_buttons.h"
#include "scenario/scene/gauge.h"
#include "scenario/scene/sprite_table.h"
#include "scenario/window/message_window.h"
#include "scenario/window/msg_window_table.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/text/text_buffer.h"
#include "scenario/text/text_expand.h"

namespace {

// Appends at the tail it keeps, so that long lists build in linear time.
class ListBuilder {
 public:
  explicit ListBuilder(CVarNode** head) : m_ppHead(head) {}
  // False when memory ran out.
  bool Append(const char* name, uint8_t type, const void* value) {
    CVarNode* node = VarListAppend(name, m_pTail ? &m_pTail : m_ppHead, type, value);
    if (node) m_pTail = node;
    return node != nullptr;
  }
  CVarNode* Tail() const { return m_pTail; }

 private:
  CVarNode** m_ppHead;
  CVarNode* m_pTail = nullptr;
};

bool IsRestored(uint32_t type) { return type == VT_INT || type == VT_FLOAT || type == VT_STRING || type == VT_LIST; }

// '%', '!' and '$' as themselves, '*' with its elements; other types are
// not restored (true: nothing to build).
bool AppendValue(ListBuilder* list, const SlotValue& v) {
  const auto type = static_cast<uint8_t>(v.type);
  switch (v.type) {
    case VT_INT:
    case VT_FLOAT: return list->Append(v.name.c_str(), type, &v.bits);
    case VT_STRING: return list->Append(v.name.c_str(), type, v.text.c_str());
    case VT_LIST: {
      if (!list->Append(v.name.c_str(), type, nullptr)) return false;
      ListBuilder elements(&list->Tail()->m_pList);
      for (const SlotValue& e : v.elements)
        if (!AppendValue(&elements, e)) return false;
      return true;
    }
    default: return true;
  }
}

bool BuildList(CVarNode** head, const std::vector<SlotValue>& values) {
  ListBuilder list(head);
  for (const SlotValue& v : values)
    if (!AppendValue(&list, v)) return false;
  return true;
}

// The result register comes first; it and the other built-in variables are
// made again when the slot lacks them.
bool BuildVariables(CVarNode** head, const std::vector<SlotValue>& values) {
  const SlotValue* reg = nullptr;
  bool hasDbg = false, hasBgm = false;
  for (const SlotValue& v : values) {
    if (!IsRestored(v.type)) continue;
    if (v.name == "reg" && !reg) reg = &v;
    hasDbg = hasDbg || v.name == "dbg";
    hasBgm = hasBgm || v.name == "bgm";
  }
  ListBuilder list(head);
  const int32_t zero = 0;
  if (!(reg ? AppendValue(&list, *reg) : list.Append("reg", VT_STRING, "")) ||
      (!hasDbg && !list.Append("dbg", VT_INT, &zero)) || (!hasBgm && !list.Append("bgm", VT_STRING, "")))
    return false;
  for (const SlotValue& v : values)
    if (&v != reg && !AppendValue(&list, v)) return false;
  return true;
}

// The frames the interpreter knows, bottom first, on top of the mark "top"
// when the slot lacks it; frames of other names are not restored.
bool BuildStack(CVarNode** head, const std::vector<SlotFrame>& frames) {
  ListBuilder stack(head);
  const int32_t zero = 0;
  bool hasTop = false;
  for (const SlotFrame& f : frames) hasTop = hasTop || f.name == "top";
  if (!hasTop && !stack.Append("top", VT_INT, &zero)) return false;
  for (const SlotFrame& f : frames) {
    const char* name = f.name.c_str();
    bool ok = true;
    if (f.name == "jsb" || f.name == "gsb") {
      ok = stack.Append(name, VT_LIST, nullptr);
      if (ok) {
        ListBuilder e(&stack.Tail()->m_pList);
        if (f.name == "jsb") {
          ok = e.Append(name, VT_STRING, f.section.c_str()) && e.Append(name, VT_INT, &f.line);
        } else {
          ok = e.Append(name, VT_STRING, f.file.c_str()) && e.Append(name, VT_STRING, f.section.c_str()) &&
               e.Append(name, VT_INT, &f.line) && e.Append(name, VT_STRING, f.subLabel.c_str());
        }
      }
    } else if (f.name == "wh") {
      ok = stack.Append(name, VT_INT, &f.line);
    } else if (f.name == "top") {
      ok = stack.Append(name, VT_INT, &zero);
    }
    if (!ok) return false;
  }
  return true;
}

// Without regard to the case of single-byte letters; a double-byte
// character compares as it is.
bool SameTextNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  for (size_t i = 0; i < a.size();) {
    const size_t n = SjisCharLen(a.c_str() + i);
    if (n == 2) {
      if (a.compare(i, 2, b, i, 2) != 0) return false;
    } else if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
    i += n;
  }
  return true;
}

// A wait the loaded game can end: one of the wait states a save is made in,
// with what ends it (a choice, a wait button in use, a page of text, a
// click, the skip key). No effect, fade or movie is restored, so nothing
// would end an effect or fade wait, nor a movie wait in the text modes that
// ignore the decide input; the skip key ends a pause and a line prompt in
// every mode, and the wheel and auto mode a prompt too.
bool CanEndPending(const SaveSlotRecord& r) {
  switch (r.pending) {
    case 0:
    case PND_TIMEWAIT:
    case PND_MSG:
    case PND_PAUSE:
    case PND_PROMPT: return true;
    case PND_MOVIE: return !TextModeIgnoresDecide(r.textMode);
    case PND_FPROMPT: return !r.logLine.empty();
    case PND_SLCT: return !r.choices.empty();
    case PND_BTNWAIT:
      return std::any_of(r.buttons.begin(), r.buttons.end(), [](const SlotWaitButton& b) { return !b.name.empty(); });
    default: return false;
  }
}

// One numbering for the script's file and one for each "gsb" frame's at
// most, as a save writes them.
bool NumberingFits(const SaveSlotRecord& r) {
  const auto gsb = std::count_if(r.stack.begin(), r.stack.end(), [](const SlotFrame& f) { return f.name == "gsb"; });
  return r.numbering.size() <= static_cast<size_t>(gsb) + 1;
}

// How the saved script is read: as the slot says it was numbered (by the
// last record that names it, which a load keeps, should a damaged slot name
// it twice), else as the run numbers it, else by the mode the game was saved
// in.
bool SavedFileJoinsLines(const SaveSlotRecord& r) {
  bool joinLines = FileJoinsLines(r.file.c_str(), r.textMode);
  for (const SlotFileNumbering& n : r.numbering)
    if (SameNameNoCase(n.file.c_str(), r.file.c_str())) joinLines = n.joinLines;
  return joinLines;
}

}  // namespace

bool SlotRecordFitsEngine(const SaveSlotRecord& r) {
  const auto within = [](size_t n, size_t max) { return n <= max; };
  return within(r.windows.size(), kMaxMsgWindows) && within(r.sprites.size(), kMaxSprites) &&
         within(r.buttons.size(), kMaxWaitButtons) && within(r.gauges.size(), kMaxGauges) &&
         within(r.choices.size(), kChoiceMax) && r.curMsgWnd >= -1 &&
         r.curMsgWnd < static_cast<int>(r.windows.size()) && r.logLine.size() < kLogLineSize &&
         r.currentText.size() < kTextBufSize && CanEndPending(r) && NumberingFits(r);
}

PreparedLoad::~PreparedLoad() {
  VarListFree(&pStack);
  VarListFree(&pVars);
  VarListFree(&pConsts);
}

const std::string& PageTextAfterLoad(const std::string& expanded, const std::string& logLine) {
  return !expanded.empty() && !SameTextNoCase(expanded, logLine) ? logLine : expanded;
}

LoadCheck PrepareSlotLoad(PreparedLoad* load) {
  const SaveSlotRecord& r = load->record;
  if (!SlotRecordFitsEngine(r) || !BuildStack(&load->pStack, r.stack) || !BuildVariables(&load->pVars, r.vars) ||
      !BuildList(&load->pConsts, r.consts))
    return LoadCheck::kDamaged;
  if (!ReadScriptImage(r.file.c_str(), SavedFileJoinsLines(r), &load->pVars, &load->script) ||
      !FindLabel(&load->script.pLabels, r.section.c_str()))
    return LoadCheck::kNoScript;
  CVarNode* line = load->script.Line(r.line);
  if (!line || line->m_nType != VT_STRING) return LoadCheck::kNoScript;
  const std::string expanded = ExpandedMessage(VarText(line), &load->pVars);
  const std::string& page = PageTextAfterLoad(expanded, r.logLine);
  if (r.readOffset < 0 || static_cast<size_t>(r.readOffset) > page.size()) return LoadCheck::kDamaged;
  return LoadCheck::kReady;
}
