/*
 * Runs the caret directive lines of a script. Jumps, calls and returns move the root context
 * through labels, sections and files, while if, switch and while blocks move whichever context is
 * running. Call frames named jsb and gsb are list nodes on the root's stack. While frames are int
 * nodes on the running context's stack and hold the loop's head line. Blocks are resolved by
 * scanning forward through the line list, with SkipBlock passing over nested blocks of the same
 * kind; a scan that finds no closing line parks the context on the list's last line.
 */
#include "scenario/script/directives.h"

#include <cstdio>
#include <cstring>

#include "scenario/script/block_skip.h"
#include "scenario/script/expr.h"
#include "scenario/script/interpreter.h"
#include "scenario/script/line_cursor.h"
#include "scenario/script/macro_call.h"
#include "scenario/script/number_text.h"
#include "scenario/saved/read_marks.h"
#include "scenario/script/script_error.h"
#include "scenario/script/script_file.h"
#include "scenario/script/script_position.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/script/statements.h"
#include "scenario/script/token_reader.h"

namespace {

// Directive words in the order of g_aDirectives.
enum Directive {
  // Only the first seventeen words are named, so for, endf, do, untl, macro and endm fall to
  // RunDirective's default.
  D_JP, D_GO, D_JSB, D_GSB, D_RET, D_IF, D_ELIF, D_ELSE, D_ENDI, D_SW, D_CASE, D_DF, D_ENDS,
  D_WH, D_CONT, D_BRK, D_ENDW,
};

constexpr char8_t kCaptionScript[] = u8"スクリプトエラー";

// A non-text node reads as the empty line, which DirectiveOf reports as no directive.
const char* LineText(CVarNode* node) { return node->m_nType == VT_STRING ? VarText(node) : ""; }

// The directive of a line, with *args after the word and its parenthesis;
// -1 for a line that is no directive.
int DirectiveOf(const char* line, const char** args) {
  if (line[0] != '^') return -1;
  const char* p = line + 1;
  char word[kTokenBufSize];
  FetchToken(&p, word);
  // Whatever character follows the word is skipped as the opening parenthesis, so arguments start
  // right after it.
  if (*p) ++p;  // the opening parenthesis
  if (args) *args = p;
  return FindKeyword(word, g_aDirectives);
}

// A name argument: $v stands for the text of the string variable v.
void ReadName(CScriptContext* ctx, const char** p, char* out) {
  if (**p != '$') return FetchToken(p, out);
  ++*p;
  char var[kTokenBufSize];
  FetchToken(p, var);
  const CVarNode* node = FindScriptVar(ctx, var);
  // An undeclared or non-text variable yields the empty name.
  SjisCopy(out, kTokenBufSize, node && node->m_nType == VT_STRING ? VarText(const_cast<CVarNode*>(node)) : "");
}

CVarNode** StackOf(CScriptContext* ctx) {
  return ctx == &g_ScriptRoot ? &g_ScriptRoot.m_pStack : &ctx->m_pStack;
}

// The newest frame named `name` (or, with `other`, either name), passing
// over every frame above it; null when none.
CVarNode* NewestFrame(CVarNode* stack, const char* name, const char* other = nullptr) {
  // Walks back from the tail, so the newest matching frame wins even under newer frames of other
  // names.
  for (CVarNode* node = VarListTail(stack); node; node = node->m_pPrev)
    if (std::strcmp(node->m_szName, name) == 0 || (other && std::strcmp(node->m_szName, other) == 0))
      return node;
  return nullptr;
}

// Frees the frames above `frame`, and `frame` too unless `keep`.
void PopFrame(CVarNode** stack, CVarNode* frame, bool keep) {
  // Frames go from the tail, so everything pushed after `frame` is freed first. If `frame` is not
  // on the stack, the whole stack is emptied.
  while (CVarNode* tail = VarListTail(*stack)) {
    if (tail == frame && keep) return;
    CVarNode* victim = tail;
    // The head is removed through the stack pointer itself, so that pointer is cleared or
    // advanced; other nodes go through a local copy.
    if (victim == *stack) VarListRemove(stack);
    else VarListRemove(&victim);
    if (tail == frame) return;
  }
}

void SetBlockLabel(const char* prefix, int line) {
  std::snprintf(g_szSubLabel, sizeof g_szSubLabel, "%s%d", prefix, line);
}

// Stops a scan on `node`; a scan that found no end leaves the context on its
// last line, so the next step runs past the end.
void StopAt(CScriptContext* ctx, CVarNode* node, const char* prefix) {
  SetCurrentLine(ctx, node);
  if (prefix) SetBlockLabel(prefix, ctx->m_nLine);
}
void StopAtEnd(CScriptContext* ctx) { SetCurrentLine(ctx, VarListTail(ctx->m_pLineNode)); }

// Skips from the line after `from` to the directive closing a block of `kind`.
void SkipTo(CScriptContext* ctx, CVarNode* from, BlockKind kind, const char* prefix) {
  CVarNode* node = from->m_pNext;
  // With no line after `from`, or no closing directive, the context is parked at the end.
  if (node && SkipBlock(&node, kind, 0)) StopAt(ctx, node, prefix);
  else StopAtEnd(ctx);
}

void ShowMissingLabel(const char* name) {
  ShowScriptErrorF(kCaptionScript, u8"「 %s 」ラベルは存在しません。", name);
}

// Counts only call frames on the root stack; while frames and macro calls do not count.
int CallDepth() {
  int depth = 0;
  for (CVarNode* node = g_ScriptRoot.m_pStack; node; node = node->m_pNext)
    if (std::strcmp(node->m_szName, "jsb") == 0 || std::strcmp(node->m_szName, "gsb") == 0) ++depth;
  return depth;
}

bool CallAllowed() {
  if (CallDepth() < kMaxCallDepth) return true;
  ShowScriptErrorF(kCaptionScript, u8"^jsb / ^gsb の呼び出しが %d 段を越えました。", kMaxCallDepth);
  return false;
}

// ---- jumps, calls and returns: they move the root ----

bool JumpToSubLabel(const char* name) {
  // Sub-labels come from g_pSubLabelList, which GoToSection rebuilds from the section's first
  // line.
  CVarNode* label = FindLabel(&g_pSubLabelList, name);
  if (!label) {
    ShowMissingLabel(name);
    return false;
  }
  // Running macro calls are ended before the root moves.
  EndAllMacroCalls();
  // A label node's int value is its line.
  GoToLine(&g_ScriptRoot, VarInt(label));
  SjisCopy(g_szSubLabel, sizeof g_szSubLabel, name);
  return true;
}

// Reads the target of go or gsb: file, file.section, .section or $v.
bool ReadSectionTarget(CScriptContext* ctx, const char* word, const char* p, char* file, char* section) {
  char text[kTokenBufSize];
  // A target without a section goes to START. For example, $v holding "town.night" gives file
  // "town" and section "night".
  std::strcpy(section, "START");
  if (*p == '$') {
    ReadName(ctx, &p, text);
    const char* dot = std::strchr(text, '.');
    if (dot) {
      SjisCopy(section, kTokenBufSize, dot + 1);
      // The name is cut at its first dot.
      text[dot - text] = '\0';
    }
    SjisCopy(file, kTokenBufSize, text);
  } else {
    FetchToken(&p, file);
    if (*p == '.') {
      ++p;
      FetchToken(&p, section);
    } else if (*p != ')') {
      ShowScriptErrorF(kCaptionScript, u8"^%s のジャンプ先指定が間違っています。", word);
      return false;
    }
  }
  // An empty file, as in ".night", means the current file.
  if (file[0] == '\0') SjisCopy(file, kTokenBufSize, g_ScriptRoot.m_szFile);
  return true;
}


bool GoToSection(const char* file, const char* section) {
  // In the same file (compared without case) nothing is reloaded: the root moves to the section
  // label and the sub-label list is rebuilt from there.
  if (SameNameNoCase(file, g_ScriptRoot.m_szFile)) {
    CVarNode* label = FindLabel(&g_pLabelList, section);
    if (!label) {
      ShowMissingLabel(section);
      return false;
    }
    EndAllMacroCalls();
    GoToLine(&g_ScriptRoot, VarInt(label));
    BuildSubLabelList(g_ScriptRoot.m_pLineNode, g_ScriptRoot.m_nLine);
    SjisCopy(g_szSection, sizeof g_szSection, section);
    g_szSubLabel[0] = '\0';
    return true;
  }
  // Another file is loaded at the section, and MarkRead follows the load.
  EndAllMacroCalls();
  SjisCopy(g_ScriptRoot.m_szFile, sizeof g_ScriptRoot.m_szFile, file);
  LoadScript(file, section);
  SjisCopy(g_szSection, sizeof g_szSection, section);
  g_szSubLabel[0] = '\0';
  MarkRead();
  return true;
}

// The frame holds the position of the calling line.
void PushJsb(const char* section, int32_t line) {
  // Element 0 is the section and element 1 the calling line, which Return reads back by index.
  CVarNode* frame = VarListAppend("jsb", &g_ScriptRoot.m_pStack, VT_LIST, nullptr);
  if (!frame) return;
  VarListAppend("jsb", &frame->m_pList, VT_STRING, section);
  VarListAppend("jsb", &frame->m_pList, VT_INT, &line);
}

struct GsbFrame {
  // One byte more than the root's file field, so a name filling that whole field still gets its
  // terminator.
  char file[sizeof g_ScriptRoot.m_szFile + 1];
  char section[kSectionSize];
  int32_t line;
  char subLabel[kSectionSize];
};

GsbFrame CurrentPosition() {
  GsbFrame at{};
  SjisCopyN(at.file, sizeof at.file, g_ScriptRoot.m_szFile, sizeof g_ScriptRoot.m_szFile);
  SjisCopy(at.section, sizeof at.section, g_szSection);
  at.line = g_ScriptRoot.m_nLine;
  SjisCopy(at.subLabel, sizeof at.subLabel, g_szSubLabel);
  return at;
}

void PushGsb(const GsbFrame& at) {
  // Elements in order are file, section, line and sub-label; Return reads them by these indices
  // and types.
  CVarNode* frame = VarListAppend("gsb", &g_ScriptRoot.m_pStack, VT_LIST, nullptr);
  if (!frame) return;
  VarListAppend("gsb", &frame->m_pList, VT_STRING, at.file);
  VarListAppend("gsb", &frame->m_pList, VT_STRING, at.section);
  VarListAppend("gsb", &frame->m_pList, VT_INT, &at.line);
  VarListAppend("gsb", &frame->m_pList, VT_STRING, at.subLabel);
}


void Return() {
  CVarNode** stack = &g_ScriptRoot.m_pStack;
  // The newest call frame of either kind is the one returned from, and frames above it are dropped
  // with it.
  CVarNode* frame = NewestFrame(*stack, "jsb", "gsb");
  if (!frame) {
    // The stand-in's return only ends the script: its author has been told why.
    if (!ScriptIsStandIn())
      ShowScriptErrorF(kCaptionDebug,
                       u8"^gsb / ^jsb のない ^ret が発行されました。\n        スクリプトの実行を終了します。");
    return EndScript();
  }
  EndAllMacroCalls();
  if (std::strcmp(frame->m_szName, "jsb") == 0) {
    CVarNode* line = FrameElement(frame, 1, VT_INT);
    // A jsb frame missing its line element returns to the current line.
    const int32_t back = line ? VarInt(line) : g_ScriptRoot.m_nLine;
    PopFrame(stack, frame, false);
    GoToLine(&g_ScriptRoot, back);
    g_szSubLabel[0] = '\0';
    return;
  }
  CVarNode* file = FrameElement(frame, 0, VT_STRING);
  CVarNode* section = FrameElement(frame, 1, VT_STRING);
  CVarNode* line = FrameElement(frame, 2, VT_INT);
  CVarNode* sub = FrameElement(frame, 3, VT_STRING);
  GsbFrame at{};
  // Only a complete gsb frame fills `at`; otherwise at.file stays empty and the frame is dropped
  // without the root moving.
  if (file && section && line && sub) {
    SjisCopy(at.file, sizeof at.file, VarText(file));
    SjisCopy(at.section, sizeof at.section, VarText(section));
    at.line = VarInt(line);
    SjisCopy(at.subLabel, sizeof at.subLabel, VarText(sub));
  }
  PopFrame(stack, frame, false);
  if (!at.file[0]) return;
  // File, section and sub-label are restored before the load, and the line is restored after it.
  SjisCopy(g_ScriptRoot.m_szFile, sizeof g_ScriptRoot.m_szFile, at.file);
  SjisCopy(g_szSection, sizeof g_szSection, at.section);
  SjisCopy(g_szSubLabel, sizeof g_szSubLabel, at.subLabel);
  LoadScript(at.file, at.section);
  MarkRead();
  GoToLine(&g_ScriptRoot, at.line);
}

void RunJump(CScriptContext* ctx, int d, const char* p, const char* word) {
  char name[kTokenBufSize];
  if (d == D_JP || d == D_JSB) {
    ReadName(ctx, &p, name);
    if (d == D_JSB && !CallAllowed()) return;
    // The calling line and section are taken before the jump changes them.
    const int32_t line = g_ScriptRoot.m_nLine;
    char section[kSectionSize];
    SjisCopy(section, sizeof section, g_szSection);
    if (!JumpToSubLabel(name)) return;
    // A jsb frame is pushed only after a successful jump.
    if (d == D_JSB) return PushJsb(section, line);
    // VarListPopTo is given the newest gsb frame's name when one exists, else "top".
    CVarNode* gsb = NewestFrame(g_ScriptRoot.m_pStack, "gsb");
    VarListPopTo(&g_ScriptRoot.m_pStack, gsb ? "gsb" : "top");
    return;
  }
  char file[kTokenBufSize], section[kTokenBufSize];
  if (!ReadSectionTarget(ctx, word, p, file, section)) return;
  if (d == D_GO) {
    // A go that succeeds pops the stack to "top".
    if (GoToSection(file, section)) VarListPopTo(&g_ScriptRoot.m_pStack, "top");
    return;
  }
  if (!CallAllowed()) return;
  // The return position is captured before GoToSection changes the file, section and line.
  const GsbFrame at = CurrentPosition();
  if (GoToSection(file, section)) PushGsb(at);
}

// ---- blocks and loops: they move the running context ----

void RunIf(CScriptContext* ctx, const char* p) {
  // The sub-label names the block by its if line, whichever branch is taken.
  SetBlockLabel("^if", ctx->m_nLine);
  // A true condition runs on into the block's first line.
  if (EvalCondition(&p)) return;
  // Otherwise the scan finds the branch to take: an else or endi at this level, or an elif whose
  // condition holds. Nested ifs are passed over whole.
  for (CVarNode* node = ctx->m_pLineNode->m_pNext; node; node = node->m_pNext) {
    const char* args = nullptr;
    switch (DirectiveOf(LineText(node), &args)) {
      case D_ENDI:
      // The context stops on the else or endi line, and the next step runs the line after it.
      case D_ELSE: return StopAt(ctx, node, "^if");
      case D_ELIF:
        // A true elif is taken by stopping on it, so its condition is not tested again when the
        // next step moves past it.
        if (EvalCondition(&args)) return StopAt(ctx, node, "^if");
        break;
      case D_IF: {
        CVarNode* inner = node->m_pNext;
        if (!inner || !SkipBlock(&inner, BLOCK_IF, 0)) return StopAtEnd(ctx);
        // The scan continues after the nested endi; the loop step moves past it.
        node = inner;
        break;
      }
      default: break;
    }
  }
  StopAtEnd(ctx);
}

void RunSwitch(CScriptContext* ctx, const char* p) {
  SetBlockLabel("^sw", ctx->m_nLine);
  const char sign = *p;
  // Only $ and % keys are handled; another sign, or a missing or differently typed key, returns
  // without moving the context.
  if (sign != '$' && sign != '%') return;
  ++p;
  char name[kTokenBufSize];
  FetchToken(&p, name);
  CVarNode* key = FindScriptVar(ctx, name);
  if (!key || key->m_nType != static_cast<uint8_t>(sign)) return;
  for (CVarNode* node = ctx->m_pLineNode->m_pNext; node; node = node->m_pNext) {
    const char* args = nullptr;
    switch (DirectiveOf(LineText(node), &args)) {
      case D_ENDS:
      // The scan stops at df, so the default body runs only when no earlier case matched; a case
      // placed after df is never tested.
      case D_DF: return StopAt(ctx, node, "^sw");
      case D_CASE: {
        char text[kTokenBufSize];
        bool equal;
        if (sign == '$') {
          // A text case must be a quoted string, and any other form never matches.
          equal = *args == '"';
          if (equal) {
            ++args;
            FetchString(&args, text);
            equal = std::strcmp(text, VarText(key)) == 0;
          }
        } else {
          FetchNumber(&args, text);
          int32_t value = 0;
          ParseInt(text, &value);
          equal = value == VarInt(key);
        }
        if (equal) return StopAt(ctx, node, "^sw");
        break;
      }
      case D_SW: {
        // A nested switch is passed over whole, so its cases are not tested against this key.
        CVarNode* inner = node->m_pNext;
        if (!inner || !SkipBlock(&inner, BLOCK_SW, 0)) return StopAtEnd(ctx);
        node = inner;
        break;
      }
      default: break;
    }
  }
  StopAtEnd(ctx);
}

void RunWhile(CScriptContext* ctx, const char* p) {
  // A false condition skips past the matching endw, and the loop frame is pushed only when the
  // body is entered.
  if (!EvalCondition(&p)) return SkipTo(ctx, ctx->m_pLineNode, BLOCK_WH, nullptr);
  const int32_t line = ctx->m_nLine;
  // The frame is an int node holding the wh line, which cont and endw go back to.
  VarListAppend("wh", StackOf(ctx), VT_INT, &line);
}

// cont, brk and endw act on the innermost open loop; without one nothing
// of the stack is popped.
CVarNode* InnermostLoop(CScriptContext* ctx, const char* word) {
  CVarNode* frame = NewestFrame(*StackOf(ctx), "wh");
  // A node named wh that is not an int counts as no loop.
  if (!frame || frame->m_nType != VT_INT)
    ShowScriptErrorF(kCaptionDebug, u8"^wh のない ^%s が発行されました。", word);
  return frame && frame->m_nType == VT_INT ? frame : nullptr;
}

void RunLoopEnd(CScriptContext* ctx, int d, const char* word) {
  CVarNode* frame = InnermostLoop(ctx, word);
  if (!frame) return;
  CVarNode** stack = StackOf(ctx);
  CVarNode* here = ctx->m_pLineNode;
  if (d == D_BRK) {
    // brk drops the loop frame and anything above it, then skips from this line to the endw.
    PopFrame(stack, frame, false);
    return SkipTo(ctx, here, BLOCK_WH, nullptr);
  }
  // cont and endw keep the frame and go back to the wh line to test the condition again.
  PopFrame(stack, frame, true);
  // If the wh line cannot be reached, the loop frame is dropped as well.
  if (!GoToLine(ctx, VarInt(frame))) return PopFrame(stack, frame, false);
  const char* text = LineText(ctx->m_pLineNode);
  // The condition starts four characters in, past "^wh" and its parenthesis, so "^wh(%i<3)" gives
  // "%i<3)". A shorter line gives the empty condition.
  const char* cond = std::strlen(text) >= 4 ? text + 4 : "";
  // True: the context stays on the wh line with the frame kept, and the next step enters the body
  // again.
  if (EvalCondition(&cond)) return;
  PopFrame(stack, frame, false);
  // On a false test, endw resumes at itself so the next step runs the line after it; cont finds
  // the loop's end by scanning from the wh line.
  if (d == D_ENDW) SetCurrentLine(ctx, here);
  else SkipTo(ctx, ctx->m_pLineNode, BLOCK_WH, nullptr);
}

}  // namespace

void RunDirective(CScriptContext* ctx, const char* line) {
  const char* p = nullptr;
  const int d = DirectiveOf(line, &p);
  const char* word = d >= 0 ? g_aDirectives[d] : "";
  switch (d) {
    case D_JP:
    case D_GO:
    case D_JSB:
    case D_GSB: return RunJump(ctx, d, p, word);
    case D_RET: return Return();
    case D_IF: return RunIf(ctx, p);
    case D_ELIF:
    // Reaching elif or else means a taken branch has ended, so the rest of the if block is skipped
    // to its endi.
    case D_ELSE: return SkipTo(ctx, ctx->m_pLineNode, BLOCK_IF, "^if");
    // endi only relabels, because the block has already run.
    case D_ENDI: return SetBlockLabel("^if", ctx->m_nLine);
    case D_SW: return RunSwitch(ctx, p);
    case D_CASE:
    // Reaching case or df means the previous case's body ended, so there is no fall-through into
    // the next case.
    case D_DF: return SkipTo(ctx, ctx->m_pLineNode, BLOCK_SW, "^sw");
    case D_ENDS: return SetBlockLabel("^sw", ctx->m_nLine);
    case D_WH: return RunWhile(ctx, p);
    case D_CONT:
    case D_BRK:
    case D_ENDW: return RunLoopEnd(ctx, d, word);
    default: return;  // for, endf, do, untl, macro, endm and unknown words
  }
}

// Element n counts from 0. The result is null when the frame is not a list, has too few elements,
// or element n has another type; for example, a gsb frame with n 2 and VT_INT gives the line.
CVarNode* FrameElement(CVarNode* frame, int n, uint8_t type) {
  if (frame->m_nType != VT_LIST) return nullptr;
  CVarNode* node = frame->m_pList;
  for (; node && n > 0; --n) node = node->m_pNext;
  return node && node->m_nType == type ? node : nullptr;
}
