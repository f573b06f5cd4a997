// Script files: finding a script (loose plain text in "txt", loose packed text
// in "SCR", then the archive "SCR.AOS"), numbering its logical lines,
// recording its section labels and macros, and placing the root context on a
// label.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "scenario/script/var_list.h"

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

// A script read and numbered apart from the one in use: a caller can see
// whether it holds what it needs before anything of the running script
// changes. The macros it would define and the macro names it cannot use wait
// in the image until it is put in place.
struct ScriptImage {
  struct Refusal {
    const char8_t* format;  // one %s: the name
    std::string name;
  };
  ScriptImage() = default;
  ScriptImage(const ScriptImage&) = delete;
  ScriptImage& operator=(const ScriptImage&) = delete;
  ~ScriptImage();
  void Free();
  // Line `n`, or null when the script has none.
  CVarNode* Line(int n) const;

  char szFile[kScriptNameMax + 1] = {};
  CVarNode* pLines = nullptr;
  CVarNode* pLabels = nullptr;
  std::vector<CVarNode*> lineIndex;
  CVarNode* pMacros = nullptr;  // '*' nodes: macros new to the run, their lines "1", "2", ...
  std::vector<Refusal> refusals;
  std::vector<std::string> kept;  // macros of this file defined by an earlier load
  bool bStandIn = false;  // the stand-in for a script that could not be used
  bool bJoinLines = true;  // consecutive text lines were joined into one message
};

// What reading a script's text found beside the text itself.
enum class ScriptFault {
  kNone,
  kCut,       // a plain text over 4 MiB: its first 4 MiB were read
  kMissing,   // missing or damaged
  kTooLarge,  // a packed text that unpacks to more than 4 MiB
};

// How a file's text lines are numbered in this run: joined into one message
// or apart. A file keeps the numbering it had when first put in place, or
// the one a loaded game was saved with, so that a line number keeps naming
// one line whatever the text mode has become. Names are cut to 15
// characters and compared without regard to ASCII case.
// False when `file` has no numbering in this run yet.
bool FileNumbering(const char* file, bool* joinLines);
// The numbering `file` would be read with now: its own, else by `textMode`
// (text lines join in every mode but 2).
bool FileJoinsLines(const char* file, int textMode);
// `file` is numbered so from now on in this run.
void KeepFileNumbering(const char* file, bool joinLines);

// Reads the script `name` (cut to 15 characters) into *image, its text lines
// joined or apart by `joinLines`; a macro named by a string variable
// ("$name") takes its name from `vars`. False, with nothing shown, when the
// script is missing, damaged or too large; `fault` (may be null) says which,
// or that the text was cut.
bool ReadScriptImage(const char* name, bool joinLines, CVarNode* const* vars, ScriptImage* image,
                     ScriptFault* fault = nullptr);
// Puts the image in place of the loaded script, the refused macro names
// shown (each once a run for its file) and the new macros defined first, and
// places the root context on `label`, which the image holds. A file without
// a numbering keeps the image's. The image is left empty.
void UseScriptImage(ScriptImage* image, const char* label);

// True while the script in place is the stand-in that only returns: the
// author has already been told that the script could not be used.
bool ScriptIsStandIn();

// The label `name` of `labels` (g_pLabelList or g_pSubLabelList), looked up
// cut to its field as the list stores it; null when missing.
CVarNode* FindLabel(CVarNode* const* labels, const char* name);

// Rebuilds g_pSubLabelList from the lines after `labelNode` (the line
// `labelLine`), up to the next section label.
void BuildSubLabelList(CVarNode* labelNode, int labelLine);

// Frees the lines, labels, macros and the text buffer (engine shutdown).
void FreeScriptData();
