#include "scenario/saved/read_marks.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "scenario/saved/saved_file.h"
#include "scenario/script/script_context.h"
#include "scenario/script/script_position.h"

CVarNode* g_pReadList = nullptr;
// Searched on every line: found through an index, not by walking.
static const bool s_bIndexed = VarListKeepIndex(&g_pReadList);

namespace {

SavedListFile s_File("readal.dat", u8"既読情報のロードに失敗しました。",
                     u8"既読情報のセーブに失敗しました。");

int32_t MarkValue(CVarNode* node) { return node->m_nType == VT_INT ? VarInt(node) : 0; }

std::vector<uint8_t> BuildImage(CVarNode* list) {
  WordWriter out;
  for (CVarNode* node = list; node; node = node->m_pNext) {
    out.Padded(node->m_szName);
    out.Word(VT_INT);
    out.Word(static_cast<uint32_t>(MarkValue(node)));
  }
  out.Word(0);
  return out.Image();
}

ParsedList ParseImage(const std::vector<uint8_t>& image, CVarNode** list) {
  WordReader in(image);
  uint32_t word = 0;
  if (!in.Peek(&word) || word == 0) return ParsedList::kWhole;
  do {
    std::string key;
    if (!in.Padded(&key, kVarNameSize - 1) || !in.Skip(1) || !in.Word(&word))
      return in.RanOut() ? ParsedList::kCut : ParsedList::kDamaged;
    // An empty key would read back as the end word: no writer makes one.
    if (key.empty() || !AppendSavedEntry(key, list, VT_INT, &word)) return ParsedList::kDamaged;
  } while (in.Peek(&word) && word != 0);  // the end of the file ends the list as a zero word does
  return ParsedList::kWhole;
}

}  // namespace

void MarkRead() {
  // The key changes only with the file, section or sub label: while they and
  // the cached mark stay, the key is not built again for every line.
  static char s_szFile[sizeof g_ScriptRoot.m_szFile], s_szSection[kSectionSize],
      s_szSubLabel[kSectionSize];
  static const CVarNode* s_pKeyNode = nullptr;  // the mark those parts found
  const int32_t line = g_ScriptRoot.m_nLine;
  CVarNode* node = g_ScriptRoot.m_pReadMark;
  if (!node || node != s_pKeyNode ||
      std::memcmp(s_szFile, g_ScriptRoot.m_szFile, sizeof s_szFile) != 0 ||
      std::strcmp(s_szSection, g_szSection) != 0 || std::strcmp(s_szSubLabel, g_szSubLabel) != 0) {
    std::memcpy(s_szFile, g_ScriptRoot.m_szFile, sizeof s_szFile);
    std::memcpy(s_szSection, g_szSection, sizeof s_szSection);
    std::memcpy(s_szSubLabel, g_szSubLabel, sizeof s_szSubLabel);
    char key[kVarNameSize];
    std::snprintf(key, sizeof key, "%.*s,%s,%s", static_cast<int>(sizeof g_ScriptRoot.m_szFile),
                  g_ScriptRoot.m_szFile, g_szSection, g_szSubLabel);
    if (!node || std::strcmp(node->m_szName, key) != 0) {
      node = VarListFind(&g_pReadList, key);
      if (!node) node = VarListAppend(key, &g_pReadList, VT_INT, &line);
      g_ScriptRoot.m_pReadMark = node;
    }
    s_pKeyNode = node;
    if (!node) return;
  }
  if (node->m_nType == VT_INT && VarInt(node) < line) VarInt(node) = line;
}

bool IsLineRead(int32_t line) {
  CVarNode* node = g_ScriptRoot.m_pReadMark;
  return node && MarkValue(node) > line;
}

void SaveReadFlags() {
  MarkRead();
  s_File.Save(BuildImage(g_pReadList));
}

void LoadReadFlags() {
  // The cached mark belongs to the list being replaced.
  if (s_File.Load(&g_pReadList, {}, ParseImage)) g_ScriptRoot.m_pReadMark = nullptr;
}
