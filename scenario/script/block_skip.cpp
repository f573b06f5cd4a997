#include "scenario/script/block_skip.h"

#include <cstring>

#include "scenario/script/token_reader.h"

const char* const g_aDirectives[24] = {
    "jp", "go", "jsb", "gsb", "ret", "if", "elif", "else", "endi", "sw", "case", "df",
    "ends", "wh", "cont", "brk", "endw", "for", "endf", "do", "untl", "macro", "endm", "",
};

namespace {

struct BlockWords {
  const char* open;
  const char* close;
};
constexpr BlockWords kBlockWords[] = {
    {"if", "endi"}, {"sw", "ends"}, {"wh", "endw"}, {"for", "endf"}, {"do", "untl"}, {"macro", "endm"},
};

// The directive word of a line, or false for a line that is no directive.
bool DirectiveWord(const CVarNode* line, char* word) {
  if (line->m_nType != VT_STRING) return false;
  const char* text = static_cast<const char*>(line->m_pValue);
  if (text[0] != '^') return false;
  ++text;
  FetchToken(&text, word);
  return true;
}

}  // namespace

// Nested blocks are counted rather than recursed into, so deep nesting costs
// no stack.
int SkipBlock(CVarNode** line, BlockKind kind, int stop_at_else) {
  const BlockWords& words = kBlockWords[kind];
  int depth = 0;
  char word[kTokenBufSize];
  for (CVarNode* node = *line; node; node = node->m_pNext) {
    if (!DirectiveWord(node, word)) continue;
    if (std::strcmp(word, words.close) == 0) {
      if (depth == 0) {
        *line = node;
        return 1;
      }
      --depth;
    } else if (std::strcmp(word, words.open) == 0) {
      ++depth;
    } else if (depth == 0 && kind == BLOCK_IF && stop_at_else &&
               (std::strcmp(word, "else") == 0 || std::strcmp(word, "elif") == 0)) {
      *line = node;
      return 1;
    }
  }
  *line = nullptr;
  return 0;
}
