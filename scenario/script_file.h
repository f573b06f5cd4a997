// Script files: finding a script (loose plain text in "txt", loose packed text
// in "SCR", then the archive "SCR.AOS"), numbering its logical lines,
// recording its section labels and macros, and placing the root context on a
// label.
#pragma once
#include <cstddef>

#include "scenario/var_list.h"

constexpr size_t kScriptTextSize = 4 * 1024 * 1024;  // the most text a script holds
constexpr size_t kScriptNameMax = 15;                // the file field holds 15 characters
constexpr size_t kLabelNameMax = 31;                 // section and sub-label fields hold 31
constexpr int kSubLabelLineLimit = 65536;

// The text of the script loaded last, NUL-terminated (kScriptTextSize + 1 bytes).
extern char* g_pPackedBuf;
// '$' nodes "1", "2", ...: the logical lines of the script loaded last.
extern CVarNode* g_pLineList;
// Line `n` of g_pLineList, found in constant time; null when there is none.
CVarNode* FileLine(int n);
// '%' nodes: each section label of the file with its line number ("END" too).
extern CVarNode* g_pLabelList;
// '%' nodes: the sub labels of the section entered last.
extern CVarNode* g_pSubLabelList;
// '*' nodes: every macro defined since start-up, its lines "1", "2", ...
extern CVarNode* g_pMacroList;

// Loads the script `name` (no extension; cut to 15 characters) and places the
// root context on `label` (null: "START") so that its next step runs the line
// after it. A missing or damaged script, or a missing label, is shown to the
// author and a stand-in script that only returns is loaded: then 0, else 1.
int LoadScript(const char* name, const char* label = nullptr);

// Records the macro whose definition line the loader has just read from
// `file`; *read is left after the macro's "^endm" line. A keyword or a name in
// use by another file is refused (shown), and then *read does not move: the
// body is read as lines of the file. The same macro from the same file again
// is passed over silently.
void DefineMacro(const char* name, const char** read, const char* file);

// The label `name` of `labels` (g_pLabelList or g_pSubLabelList), looked up
// cut to its field as the list stores it; null when missing.
CVarNode* FindLabel(CVarNode* const* labels, const char* name);

// Rebuilds g_pSubLabelList from the lines after `labelNode` (the line
// `labelLine`), up to the next section label.
void BuildSubLabelList(CVarNode* labelNode, int labelLine);

// Frees the lines, labels, macros and the text buffer (engine shutdown).
void FreeScriptData();
