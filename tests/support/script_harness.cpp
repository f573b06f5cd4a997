/*
 * Implements ScriptHarness. SetUp installs the harness's own core object in place of the current
 * one, registers the scene calls and calls Restart. Restart clears every script global through
 * ResetState, then sets up one current message window and the root's "reg" and "top" variables.
 * Tests then write and Load a script, and Run steps the deepest context and gathers a ScriptTrace
 * from the globals. TearDown clears the globals again before it restores the saved core object.
 */
#include "tests/support/script_harness.h"

#include <cstring>

#include "graphics/effects/effect_queue.h"
#include "platform/text/sjis.h"
#include "scenario/message/choice.h"
#include "scenario/script/interpreter.h"
#include "scenario/script/macro_call.h"
#include "scenario/script/named_constants.h"
#include "scenario/message/pending.h"
#include "scenario/saved/read_marks.h"
#include "scenario/scene/scene_calls_fill.h"
#include "scenario/script/script_context.h"
#include "scenario/script/script_file.h"
#include "scenario/script/script_position.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/message/text_mode.h"

namespace {

// Each result starts with a one-character sigil. FrameText drops that sigil with substr(1), so a
// node of any other type ("?") adds an empty element there.
std::string ValueText(CVarNode* node) {
  switch (node->m_nType) {
    case VT_INT: return "%" + std::to_string(VarInt(node));
    case VT_STRING: return "$" + plat::SjisToUtf8(VarText(node));
    case VT_FLOAT: return "!" + std::to_string(VarFloat(node));
    default: return "?";
  }
}

}  // namespace

// The lists are freed before g_ScriptRoot is replaced by a default context, because that
// assignment would otherwise drop their heads. g_ppMsgWnd is cleared so no global keeps pointing
// at m_apWindow.
void ScriptHarness::ResetState() {
  EndAllMacroCalls();
  FreeScriptData();
  VarListFree(&g_ScriptRoot.m_pVars);
  VarListFree(&g_ScriptRoot.m_pStack);
  VarListFree(&g_pConstList);
  VarListFree(&g_pReadList);
  g_ScriptRoot = CScriptContext{};
  g_szSection[0] = g_szSubLabel[0] = '\0';
  g_nPending = 0;
  g_nSkipState = 1;
  g_nTextMode = 0;
  g_nCmdCode = -1;
  // Every effect slot is zeroed, so the first comparison in Run starts from an all-zero slot 0.
  std::memset(g_EffectQueue, 0, sizeof g_EffectQueue);
  g_pLogLine[0] = '\0';
  g_szSpeaker[0] = '\0';
  g_bNoPromptEnd = 0;
  g_nChoiceCount = 0;
  g_ppMsgWnd = nullptr;
  g_nMsgWndCount = 0;
  g_nCurMsgWnd = -1;
}

void ScriptHarness::SetUp() {
  HeadlessTest::SetUp();
  // The previous core object is kept so that TearDown can put it back.
  m_pOldCore = CoreState();
  SetCoreState(&m_Core);
  RegisterSceneCalls();
  Restart();
}

// The window is reached only through m_apWindow as window 0, the current one.
void ScriptHarness::Restart() {
  ResetState();
  m_Core.m_bStepAgain = 0;
  m_Core.m_bSaveEnabled = m_Core.m_bLoadEnabled = 1;
  m_Window = CMsgWindow{};
  m_Window.m_nShown = 2;
  m_Window.m_nCharsPerLine = 20;
  m_Window.m_nLinesPerPage = 3;
  g_ppMsgWnd = m_apWindow;
  g_nMsgWndCount = 1;
  g_nCurMsgWnd = 0;
  int32_t zero = 0;
  // Run reports the head of m_pVars as "reg", so "reg" is added here, before any DefInt.
  VarListAppend("reg", &g_ScriptRoot.m_pVars, VT_INT, &zero);
  VarListAppend("top", &g_ScriptRoot.m_pStack, VT_INT, &zero);
}

void ScriptHarness::TearDown() {
  // Globals are cleared while the harness's core object is still installed, and only then is the
  // old one restored.
  ResetState();
  SetCoreState(m_pOldCore);
  HeadlessTest::TearDown();
}

// A CR is put before every LF, so "a\nb" becomes "a\r\nb". Text that already holds CR LF gets CR
// CR LF. The whole text is then converted to Shift-JIS.
void ScriptHarness::WriteScript(std::string_view name, std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  WriteFile("txt/" + std::string(name) + ".TXT", plat::Utf8ToSjis(out));
}

void ScriptHarness::WriteScript(std::string_view name, std::u8string_view text) {
  // The char8_t bytes are passed on unchanged as chars.
  WriteScript(name, std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

// The root's file and section are set even when LoadScript fails. A null label gives the section
// "START". Any old sub-label is cleared.
int ScriptHarness::Load(const char* name, const char* label) {
  int result = LoadScript(name, label);
  SjisCopy(g_ScriptRoot.m_szFile, sizeof g_ScriptRoot.m_szFile, name);
  SjisCopy(g_szSection, sizeof g_szSection, label ? label : "START");
  g_szSubLabel[0] = '\0';
  return result;
}

ScriptTrace ScriptHarness::Run(int limit) {
  ScriptTrace t;
  // Clearing a leftover wait first lets each Run resume a script that stopped waiting in the
  // previous Run.
  g_nPending = 0;
  while (t.steps < limit && !ScriptEnded()) {
    const EffectSlot before = g_EffectQueue[0];
    ScriptStep(DeepestContext());
    ++t.steps;
    // A code is recorded only when slot 0 differs from its state before the step and is non-zero.
    // A step that rewrites the same bytes adds nothing.
    if (std::memcmp(&before, &g_EffectQueue[0], sizeof before) != 0 && g_EffectQueue[0].nCode)
      t.effects.push_back(g_EffectQueue[0].nCode);
    // The step is counted before this check, so a waiting step still shows in steps.
    if (g_nPending != 0 || !m_Core.m_bStepAgain) break;
  }
  const auto boxes = Platform().Boxes();
  // m_nBoxesSeen persists across runs, so each trace lists only the boxes that appeared since the
  // last Run.
  for (; m_nBoxesSeen < boxes.size(); ++m_nBoxesSeen)
    t.boxes.push_back({plat::SjisToUtf8(boxes[m_nBoxesSeen].caption),
                       plat::SjisToUtf8(boxes[m_nBoxesSeen].text)});
  t.pending = g_nPending;
  t.ended = ScriptEnded();
  if (g_ScriptRoot.m_pVars) t.reg = ValueText(g_ScriptRoot.m_pVars);
  // strnlen keeps the copy inside the buffer even if it has no terminator.
  t.file.assign(g_ScriptRoot.m_szFile, strnlen(g_ScriptRoot.m_szFile, sizeof g_ScriptRoot.m_szFile));
  t.section = g_szSection;
  t.subLabel = g_szSubLabel;
  t.line = g_ScriptRoot.m_nLine;
  // Each context chained below the root counts as one open macro call.
  for (CScriptContext* c = g_ScriptRoot.m_pChild; c; c = c->m_pChild) ++t.macroDepth;
  for (CVarNode* f = g_ScriptRoot.m_pStack; f; f = f->m_pNext) t.stack.push_back(FrameText(f));
  return t;
}

// Every expected box is answered with IDOK.
void ScriptHarness::ExpectBoxes(size_t count) {
  for (size_t i = 0; i < count; ++i) Platform().ExpectBox(IDOK);
}

void ScriptHarness::DefInt(const char* name, int32_t value) {
  VarListAppend(name, &g_ScriptRoot.m_pVars, VT_INT, &value);
}

void ScriptHarness::DefText(const char* name, const char* value) {
  VarListAppend(name, &g_ScriptRoot.m_pVars, VT_STRING, plat::Utf8ToSjis(value).c_str());
}

int32_t ScriptHarness::IntVar(const char* name) {
  CVarNode* node = FindRootVar(name);
  // 0x7FFFFFFF marks a missing or non-int variable, so a test cannot tell it from a variable that
  // really holds that value.
  return node && node->m_nType == VT_INT ? VarInt(node) : 0x7FFFFFFF;
}

std::string ScriptHarness::TextVar(const char* name) {
  CVarNode* node = FindRootVar(name);
  return node && node->m_nType == VT_STRING ? plat::SjisToUtf8(VarText(node)) : "<missing>";
}

// For example, a list frame "jsb" holding $START and %3 gives "jsb(START,3)". A frame that is
// neither int nor list gives its name followed by "?".
std::string ScriptHarness::FrameText(CVarNode* frame) {
  std::string out = frame->m_szName;
  if (out == "top") return out;
  if (frame->m_nType == VT_INT) return out + "(" + std::to_string(VarInt(frame)) + ")";
  if (frame->m_nType != VT_LIST) return out + "?";
  out += "(";
  for (CVarNode* e = frame->m_pList; e; e = e->m_pNext) {
    out += ValueText(e).substr(1);
    if (e->m_pNext) out += ",";
  }
  return out + ")";
}
