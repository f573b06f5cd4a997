#include "scenario/script/script_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frame/arc.h"
#include "graphics/image/huffman.h"
#include "platform/file.h"
#include "platform/system.h"
#include "scenario/commands/command_table.h"
#include "scenario/message/text_mode.h"
#include "scenario/script/script_context.h"
#include "scenario/script/script_error.h"
#include "scenario/script/script_line.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/script/token_reader.h"

char* g_pPackedBuf = nullptr;
CVarNode* g_pLineList = nullptr;
CVarNode* g_pLabelList = nullptr;
CVarNode* g_pSubLabelList = nullptr;
CVarNode* g_pMacroList = nullptr;
// Searched on every line: found through an index, not by walking.
static const bool s_bIndexed = VarListKeepIndex(&g_pMacroList);

namespace {

// Stands in for a script that cannot be used: it only returns, and that
// return ends the script without a word of its own (ScriptIsStandIn).
constexpr char kFallbackScript[] = "::START\r\n^ret\r\n::END\r\n";

constexpr char8_t kCaptionError[] = u8"エラー";
constexpr char8_t kMissing[] = u8"「 %s 」スクリプトファイルは存在しません。";
constexpr char8_t kTooLarge[] = u8"「 %s 」スクリプトファイルが 4 MiB を超えているため読み込めません。";
constexpr char8_t kCut[] = u8"「 %s 」スクリプトファイルが 4 MiB を超えています。先頭の 4 MiB だけを読み込みます。";
constexpr int kTextModeNoJoin = 2;  // the text mode in which text lines stay apart
constexpr char8_t kCaptionMacro[] = u8"マクロ名設定エラー";
constexpr char8_t kInUse[] = u8"マクロ名 %s は既に使用されています。";

// '$' nodes named by macro, holding the file that defined it: a reload of that
// file passes over its macros instead of numbering their bodies as lines.
CVarNode* s_pMacroOrigin = nullptr;

// s_LineIndex[n] is line n of g_pLineList ([0] is unused): jumps across a
// long file need not walk it. Whatever frees or replaces the list resets it.
std::vector<CVarNode*> s_LineIndex;

bool s_bStandIn = false;

// Whether the text lines of each file read in this run were joined at its
// first reading (or in the run a loaded game was saved in): every later
// reading numbers its lines the same way, so a line number (a return, a read
// mark, a saved game) keeps meaning one line whatever the text mode has
// become. Keyed by the name with its ASCII letters lowered.
std::unordered_map<std::string, bool> s_Numbering;

std::string NumberingKey(const char* file) {
  char cut[kScriptNameMax + 1];
  SjisCopy(cut, sizeof cut, file);
  std::string key = cut;
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return key;
}

// The logical-line buffer shared by the loader and the macro reader.
char s_szLine[kScriptLineSize];

// Appends at *tail (the list's head variable while it is empty), so that a
// long script loads in linear time.
CVarNode* AppendAt(CVarNode** head, CVarNode** tail, const char* name, uint8_t type,
                   const void* value) {
  CVarNode* node = VarListAppend(name, *tail ? tail : head, type, value);
  if (node) *tail = node;
  return node;
}

bool IsSectionLabel(const char* line) { return line[0] == ':' && line[1] == ':'; }


size_t ReadUpTo(plat::File* file, void* buf, size_t max) {
  size_t got = 0;
  while (got < max) {
    int64_t n = file->Read(static_cast<char*>(buf) + got, max - got);
    if (n <= 0) break;
    got += size_t(n);
  }
  return got;
}

ScriptFault Unpack(const std::vector<uint8_t>& packed) {
  if (HuffUnpackedSize(packed.data(), packed.size()) > int64_t(kScriptTextSize)) return ScriptFault::kTooLarge;
  int64_t size = HuffDecode(packed.data(), packed.size(), g_pPackedBuf, kScriptTextSize);
  if (size < 0) return ScriptFault::kMissing;
  g_pPackedBuf[size] = '\0';
  return ScriptFault::kNone;
}

// Puts the text of the script into g_pPackedBuf: the plain file (its first
// 4 MiB), else the packed file, else the archive member. A packed text must
// unpack whole into the buffer.
ScriptFault ReadScriptText(const char* name, bool* cut) {
  *cut = false;
  if (!*name || !plat::IsContainedName(name)) return ScriptFault::kMissing;
  const std::string dir = plat::ProgramFolder();
  plat::File file;
  if (file.Open(plat::ResolvePath(dir + "txt/" + name + ".TXT"), plat::File::Mode::Read)) {
    *cut = file.Size() > int64_t(kScriptTextSize);
    g_pPackedBuf[ReadUpTo(&file, g_pPackedBuf, kScriptTextSize)] = '\0';
    return ScriptFault::kNone;
  }
  std::vector<uint8_t> packed;
  if (file.Open(plat::ResolvePath(dir + "SCR/" + name + ".scr"), plat::File::Mode::Read)) {
    if (file.Size() > int64_t(kScriptTextSize)) return ScriptFault::kTooLarge;
    packed.resize(size_t(std::max<int64_t>(file.Size(), 0)));
    packed.resize(ReadUpTo(&file, packed.data(), packed.size()));
    return Unpack(packed);
  }
  if (!g_pScrArc) return ScriptFault::kMissing;
  const std::string member = std::string(name) + ".SCR";
  int size = g_pScrArc->GetSize(member.c_str());
  if (size < 0) return ScriptFault::kMissing;
  if (size_t(size) > kScriptTextSize) return ScriptFault::kTooLarge;
  packed.resize(size_t(size));
  if (g_pScrArc->ReadMember(member.c_str(), packed.data()) != size) return ScriptFault::kMissing;
  return Unpack(packed);
}

// A definition line "^macro("NAME")" from its character `at` up to the
// first ')' or '"'.
void MacroNameAt(const char* line, size_t at, char* out, size_t outSize) {
  const char* start = line + std::min(at, std::strlen(line));
  SjisCopyN(out, outSize, start, std::strcspn(start, ")\""));
}

// Reads a macro's lines up to and including "^endm" (or the end of the text)
// into `body`, or passes over them when `body` is null.
void ReadMacroBody(const char** read, CVarNode** body, bool joinLines) {
  CVarNode* tail = nullptr;
  char number[16];
  for (int n = 1; **read; ++n) {
    ReadScriptLine(s_szLine, sizeof s_szLine, read, joinLines);
    if (body) {
      std::snprintf(number, sizeof number, "%d", n);
      AppendAt(body, &tail, number, VT_STRING, s_szLine);
    }
    if (std::strncmp(s_szLine, "^endm", 5) == 0) break;
  }
}

// The line list and its index go together.
void FreeLines() {
  VarListFree(&g_pLineList);
  s_LineIndex.clear();
}

void Refuse(ScriptImage* image, const char8_t* format, const char* name) {
  image->refusals.push_back({format, name});
}

bool Kept(const ScriptImage& image, const char* macro) {
  return std::find(image.kept.begin(), image.kept.end(), macro) != image.kept.end();
}

// The macro whose definition line the reader has just read: a new name
// becomes a macro of the image with its body; the same macro from the same
// file again is passed over silently. A keyword, a name in use by another
// file or a second definition in this file is refused, and then *read does
// not move: the body is read as lines of the file, on every load alike.
void ReadMacro(const char* name, const char** read, const char* file, CVarNode* const* vars, ScriptImage* image) {
  char macro[kVarNameSize];
  if (name[0] == '$') {
    CVarNode* var = vars ? VarListFind(vars, name + 1) : nullptr;
    if (!var || var->m_nType != VT_STRING) return Refuse(image, u8"マクロ名 %s は使用できません。", name);
    SjisCopy(macro, sizeof macro, VarText(var));
  } else {
    SjisCopy(macro, sizeof macro, name);
  }
  if (FindKeyword(macro, g_aCommandNames) >= 0)
    return Refuse(image, u8"マクロ名にキーワード %s は使用できません。", macro);
  if (VarListFind(&image->pMacros, macro) || Kept(*image, macro)) return Refuse(image, kInUse, macro);
  if (VarListFind(&g_pMacroList, macro)) {
    CVarNode* origin = VarListFind(&s_pMacroOrigin, macro);
    if (!origin || !SameNameNoCase(VarText(origin), file)) return Refuse(image, kInUse, macro);
    image->kept.push_back(macro);
    return ReadMacroBody(read, nullptr, image->bJoinLines);
  }
  CVarNode* node = VarListAppend(macro, &image->pMacros, VT_LIST, nullptr);
  if (node) ReadMacroBody(read, &node->m_pList, image->bJoinLines);
}

// Numbers the logical lines of `text` into the image's line list, index and
// label list. The end of the text stands for a missing "::END".
void ReadLines(const char* text, const char* file, CVarNode* const* vars, bool joinLines, ScriptImage* image) {
  image->Free();
  image->bJoinLines = joinLines;
  SjisCopy(image->szFile, sizeof image->szFile, file);
  image->lineIndex.push_back(nullptr);
  CVarNode* lineTail = nullptr;
  CVarNode* labelTail = nullptr;
  char number[16];
  char label[kLabelNameMax + 1];
  const char* p = text;
  for (int n = 1;; ++n) {
    if (*p)
      ReadScriptLine(s_szLine, sizeof s_szLine, &p, joinLines);
    else
      std::strcpy(s_szLine, "::END");
    if (std::strncmp(s_szLine, "^macro", 6) == 0) {
      char name[kVarNameSize];
      // The name starts at the ninth character, the eighth taken for its
      // quote whatever it is; the author hears of a name not quoted.
      if (s_szLine[6] != '(' || s_szLine[7] != '"') {
        MacroNameAt(s_szLine, s_szLine[6] == '(' ? 7 : 6, name, sizeof name);
        Refuse(image, u8"マクロ名 %s が \" で囲まれていません。", name);
      }
      MacroNameAt(s_szLine, 8, name, sizeof name);
      ReadMacro(name, &p, file, vars, image);
      --n;  // definitions take no line number
      continue;
    }
    std::snprintf(number, sizeof number, "%d", n);
    CVarNode* node = AppendAt(&image->pLines, &lineTail, number, VT_STRING, s_szLine);
    if (!node) return;
    image->lineIndex.push_back(node);
    if (IsSectionLabel(s_szLine)) {
      SjisCopy(label, sizeof label, s_szLine + 2);
      AppendAt(&image->pLabels, &labelTail, label, VT_INT, &n);
    }
    if (std::strcmp(s_szLine, "::END") == 0) return;
  }
}

void ReadFallback(const char* file, ScriptImage* image) {
  std::strcpy(g_pPackedBuf, kFallbackScript);
  ReadLines(g_pPackedBuf, file, nullptr, true, image);
  image->bStandIn = true;
}

// The macro names refused so far and the file that gave each: a file is read
// again at every return and jump into it, and the author hears of each once.
struct ShownRefusal {
  std::string file;
  std::u8string_view format;
  std::string name;
};
std::vector<ShownRefusal> s_ShownRefusals;

bool ShownBefore(const char* file, const ScriptImage::Refusal& refusal) {
  for (const ShownRefusal& shown : s_ShownRefusals)
    if (shown.format == refusal.format && shown.name == refusal.name && SameNameNoCase(shown.file.c_str(), file))
      return true;
  s_ShownRefusals.push_back({file, refusal.format, refusal.name});
  return false;
}

// The refusals are shown and the new macros defined, as the file was read.
void DefineImageMacros(ScriptImage* image) {
  for (const ScriptImage::Refusal& refusal : image->refusals)
    if (!ShownBefore(image->szFile, refusal)) ShowScriptErrorF(kCaptionMacro, refusal.format, refusal.name.c_str());
  image->refusals.clear();
  for (CVarNode* staged = image->pMacros; staged; staged = staged->m_pNext) {
    CVarNode* node = VarListAppend(staged->m_szName, &g_pMacroList, VT_LIST, nullptr);
    if (!node) continue;
    VarListAppend(staged->m_szName, &s_pMacroOrigin, VT_STRING, image->szFile);
    node->m_pList = staged->m_pList;
    staged->m_pList = nullptr;
  }
  VarListFree(&image->pMacros);
}

}  // namespace

ScriptImage::~ScriptImage() { Free(); }

void ScriptImage::Free() {
  VarListFree(&pLines);
  VarListFree(&pLabels);
  VarListFree(&pMacros);
  lineIndex.clear();
  refusals.clear();
  kept.clear();
  bStandIn = false;
}

CVarNode* ScriptImage::Line(int n) const {
  return n > 0 && size_t(n) < lineIndex.size() ? lineIndex[size_t(n)] : nullptr;
}

bool ScriptIsStandIn() { return s_bStandIn; }

CVarNode* FileLine(int n) {
  return n > 0 && size_t(n) < s_LineIndex.size() ? s_LineIndex[size_t(n)] : nullptr;
}

CVarNode* FindLabel(CVarNode* const* labels, const char* name) {
  char cut[kLabelNameMax + 1];
  SjisCopy(cut, sizeof cut, name);
  return VarListFind(labels, cut);
}

void BuildSubLabelList(CVarNode* labelNode, int labelLine) {
  VarListFree(&g_pSubLabelList);
  CVarNode* tail = nullptr;
  char name[kLabelNameMax + 1];
  int n = labelLine + 1;
  for (CVarNode* node = labelNode ? labelNode->m_pNext : nullptr; node && n < kSubLabelLineLimit;
       node = node->m_pNext, ++n) {
    const char* text = VarText(node);
    if (IsSectionLabel(text)) break;
    if (text[0] == ':') {
      SjisCopy(name, sizeof name, text + 1);
      AppendAt(&g_pSubLabelList, &tail, name, VT_INT, &n);
    }
  }
}

bool FileNumbering(const char* file, bool* joinLines) {
  const auto found = s_Numbering.find(NumberingKey(file));
  if (found == s_Numbering.end()) return false;
  *joinLines = found->second;
  return true;
}

bool FileJoinsLines(const char* file, int textMode) {
  bool joinLines = textMode != kTextModeNoJoin;
  FileNumbering(file, &joinLines);
  return joinLines;
}

void KeepFileNumbering(const char* file, bool joinLines) { s_Numbering[NumberingKey(file)] = joinLines; }

bool ReadScriptImage(const char* name, bool joinLines, CVarNode* const* vars, ScriptImage* image,
                     ScriptFault* fault) {
  // Never read past the NUL that ends the text, so it need not start cleared.
  if (!g_pPackedBuf) g_pPackedBuf = static_cast<char*>(std::malloc(kScriptTextSize + 1));
  char file[kScriptNameMax + 1];
  SjisCopy(file, sizeof file, name ? name : "");
  bool cut = false;
  const ScriptFault got = g_pPackedBuf ? ReadScriptText(file, &cut) : ScriptFault::kMissing;
  if (fault) *fault = got == ScriptFault::kNone && cut ? ScriptFault::kCut : got;
  if (got != ScriptFault::kNone) return false;
  ReadLines(g_pPackedBuf, file, vars, joinLines, image);
  return true;
}

void UseScriptImage(ScriptImage* image, const char* label) {
  DefineImageMacros(image);
  FreeLines();
  VarListFree(&g_pLabelList);
  g_pLineList = image->pLines;
  g_pLabelList = image->pLabels;
  s_LineIndex.swap(image->lineIndex);
  image->pLines = image->pLabels = nullptr;
  image->lineIndex.clear();
  s_bStandIn = image->bStandIn;
  if (!image->bStandIn) s_Numbering.try_emplace(NumberingKey(image->szFile), image->bJoinLines);
  image->bStandIn = false;
  CVarNode* target = FindLabel(&g_pLabelList, label);
  const int line = target ? VarInt(target) : 0;
  CVarNode* node = FileLine(line);
  g_ScriptRoot.m_nLine = line;
  g_ScriptRoot.m_pLineNode = node;
  BuildSubLabelList(node, line);
}

int LoadScript(const char* name, const char* label) {
  if (!g_pPackedBuf) g_pPackedBuf = static_cast<char*>(std::malloc(kScriptTextSize + 1));
  if (!g_pPackedBuf) return 0;
  char file[kScriptNameMax + 1];
  SjisCopy(file, sizeof file, name ? name : "");
  const char* wanted = label ? label : "START";

  ScriptImage image;
  int result = 1;
  ScriptFault fault = ScriptFault::kNone;
  if (!ReadScriptImage(file, FileJoinsLines(file, g_nTextMode), &g_ScriptRoot.m_pVars, &image, &fault)) {
    ShowScriptErrorF(kCaptionError, fault == ScriptFault::kTooLarge ? kTooLarge : kMissing, file);
    ReadFallback(file, &image);
    result = 0;
  } else if (fault == ScriptFault::kCut) {
    ShowScriptErrorF(kCaptionError, kCut, file);
  }
  if (!FindLabel(&image.pLabels, wanted)) {
    DefineImageMacros(&image);
    ShowScriptErrorF(kCaptionError, u8"「 %s 」ラベルは存在しません。\n「 %s 」ファイルを無効化します。",
                     wanted, file);
    ReadFallback(file, &image);
    wanted = "START";
    result = 0;
  }
  UseScriptImage(&image, wanted);
  return result;
}

void FreeScriptData() {
  FreeLines();
  s_LineIndex.shrink_to_fit();
  VarListFree(&g_pLabelList);
  VarListFree(&g_pSubLabelList);
  VarListFree(&g_pMacroList);
  VarListFree(&s_pMacroOrigin);
  s_ShownRefusals.clear();
  s_bStandIn = false;
  s_Numbering.clear();
  std::free(g_pPackedBuf);
  g_pPackedBuf = nullptr;
}
