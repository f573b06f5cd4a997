/*
 * Keeps the global script variables and moves them to and from global.dat through a SavedListFile.
 * Saving flattens the list into words. Each node gives its lowered, padded name, a type word, then
 * four raw bytes for integers and floats or padded text for strings, and the end word closes the
 * image. Loading hands ParseImage to the file object, which builds a new list and reports the
 * image as whole, cut or damaged. Lookups walk the list, ignoring letter case.
 */
#include "scenario/saved/global_vars.h"

#include <cstring>
#include <string>
#include <vector>

#include "scenario/saved/saved_file.h"
#include "scenario/script/sjis_chars.h"

CVarNode* g_pGlobalVarList = nullptr;
// Searched on every line: found through an index, not by walking.
static const bool s_bIndexed = VarListKeepIndex(&g_pGlobalVarList);

namespace {

// ParseImage compares only a word's low 24 bits with this, so the byte after 'F' must be zero and
// the top byte may hold anything.
constexpr uint32_t kEndWord = 'R' | 'F' << 8;  // "RF", 0, 0
constexpr size_t kMaxTextValue = 65535;

SavedListFile s_File("global.dat", u8"グローバル変数のロードに失敗しました。",
                     u8"グローバル変数のセーブに失敗しました。");

// The cell's four bytes as they lie, so a float keeps its bit pattern rather than being converted.
uint32_t Bits(const void* cell) {
  uint32_t bits;
  std::memcpy(&bits, cell, 4);
  return bits;
}

std::vector<uint8_t> BuildImage(const CVarNode* list) {
  WordWriter out;
  for (const CVarNode* node = list; node; node = node->m_pNext) {
    const size_t length = std::strlen(node->m_szName);
    std::vector<uint8_t> name(length + 1);
    for (size_t i = 0; i <= length; ++i)
      name[i] = static_cast<uint8_t>(static_cast<uint8_t>(node->m_szName[i]) - kGlobalNameShift);
    // ParseImage skips by the same (length + 5) / 4, so both must change together: 3 characters
    // give 2, 6 give 2, 7 give 3.
    out.Bytes(name.data(), name.size(), (length + 5) / 4);
    out.Word(node->m_nType);
    switch (node->m_nType) {
      case VT_INT:
      case VT_FLOAT: out.Word(Bits(node->m_pValue)); break;
      case VT_STRING: out.Padded(static_cast<const char*>(node->m_pValue)); break;
      // Other types are written as name and type only; ParseImage reads such an entry back without
      // a value and adds no node for it.
      default: break;
    }
  }
  out.Word(kEndWord);
  return out.Image();
}

// The stored name at the reader's position, raised back; false when no
// terminator lies inside the file or the name does not fit a node.
bool ReadName(const WordReader& in, std::string* name) {
  const uint8_t* bytes = in.Here();
  const size_t limit = in.BytesLeft() < kVarNameSize ? in.BytesLeft() : kVarNameSize;
  for (size_t i = 0; i < limit; ++i) {
    // The addition wraps modulo 256 and undoes the lowering done at save; the stored terminator
    // comes back as zero.
    const auto c = static_cast<uint8_t>(bytes[i] + kGlobalNameShift);
    if (c == 0) return true;
    name->push_back(static_cast<char>(c));
  }
  return false;
}

// Builds the whole list before anything replaces the one in memory.
ParsedList ParseImage(const std::vector<uint8_t>& image, CVarNode** list) {
  WordReader in(image);
  const auto failed = [&in] { return in.RanOut() ? ParsedList::kCut : ParsedList::kDamaged; };
  for (;;) {
    uint32_t word;
    // A file that ends before its end word lost what came after it.
    if (!in.Peek(&word)) return ParsedList::kCut;
    if ((word & 0xFFFFFF) == kEndWord) return ParsedList::kWhole;
    std::string name;
    // No terminator with fewer than kVarNameSize bytes left means the file stopped inside the
    // name; otherwise the name is too long for a node.
    if (!ReadName(in, &name))
      return in.BytesLeft() < kVarNameSize ? ParsedList::kCut : ParsedList::kDamaged;
    if (!in.Skip((name.size() + 5) / 4) || !in.Word(&word)) return failed();
    const auto type = static_cast<uint8_t>(word);
    if (type == VT_INT || type == VT_FLOAT) {
      if (!in.Word(&word)) return failed();
      if (!AppendSavedEntry(name, list, type, &word)) return ParsedList::kDamaged;
    } else if (type == VT_STRING) {
      std::string text;
      if (!in.Padded(&text, kMaxTextValue)) return failed();
      if (!AppendSavedEntry(name, list, type, text.c_str())) return ParsedList::kDamaged;
    }
  }
}

}  // namespace

void SaveGlobalVars() { s_File.Save(BuildImage(g_pGlobalVarList)); }

// BuildImage(nullptr) is the end word alone, the image a new file starts with.
void LoadGlobalVars() { s_File.Load(&g_pGlobalVarList, BuildImage(nullptr), ParseImage); }

const char* GetGlobalVar(const char* name, int* value) {
  *value = 0;
  for (CVarNode* node = g_pGlobalVarList; node; node = node->m_pNext) {
    if (!SameNameNoCase(node->m_szName, name)) continue;
    if (!node->m_pValue) return nullptr;
    if (node->m_nType == VT_STRING) return VarText(node);
    if (node->m_nType == VT_INT) *value = VarInt(node);
    return nullptr;
  }
  return nullptr;
}

bool HasGlobalVar(const char* name) {
  for (CVarNode* node = g_pGlobalVarList; node; node = node->m_pNext)
    if (SameNameNoCase(node->m_szName, name)) return true;
  return false;
}

void ScanSaveSlots() {
  if (!s_File.Unreadable()) LoadGlobalVars();
}
