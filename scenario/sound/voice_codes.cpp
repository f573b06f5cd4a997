/*
 * Identifies a voice's speaker by matching the start of its file name, without regard to case,
 * against the two-letter codes of the group and character tables. Rows are tried in table order,
 * and the first match wins.
 */
#include "scenario/sound/voice_codes.h"

#include <cstring>

#include "scenario/script/sjis_chars.h"

const VoiceCodeRow g_VoiceGroupTable[kVoiceGroupRows] = {
    {"ga", 49, 50}, {"gb", 49, 50}, {"gc", 49, 50}, {"gd", 49, 50}, {"ge", 49, 50},
    {"gf", 49, 50}, {"gg", 49, 50}, {"gh", 49, 50}, {"gi", 49, 50}, {"gj", 49, 50},
    {"gk", 49, 50}, {"gn", 49, 50}, {"go", 49, 50}, {"gp", 49, 50}, {"gq", 49, 50},
    {"gr", 49, 50}, {"gs", 49, 50}, {"gt", 49, 50}, {"ma", 49, 50},
};

const VoiceCodeRow g_VoiceCharTable[kVoiceCharRows] = {
    {"aa", 35, 36}, {"ab", 37, 38}, {"ac", 39, 40}, {"ba", 41, 42}, {"bb", 43, 44},
    {"bc", 45, 46}, {"bd", 47, 48}, {"ca", 49, 50}, {"cb", 49, 50}, {"cc", 49, 50},
    {"cd", 49, 50}, {"ce", 49, 50}, {"cf", 49, 50}, {"cg", 49, 50}, {"ch", 49, 50},
    {"ci", 49, 50}, {"cj", 49, 50}, {"ck", 49, 50}, {"aa", 35, 36}, {"bb", 43, 44},
};

namespace {

int FindCode(const VoiceCodeRow* table, int rows, const char* name, int* row) {
  for (int r = 0; r < rows; ++r) {
    const size_t n = std::strlen(table[r].pszCode);
    char head[4] = {};
    // strncpy copies at most n bytes of the name, and head stays terminated while every code is
    // under 4 bytes; each code is 2. For example, "GA012" gives head "GA", which matches group row
    // 0, while "g" gives "g" and matches nothing.
    std::strncpy(head, name, n);  // a shorter name compares as itself
    if (SameNameNoCase(head, table[r].pszCode)) {
      *row = r;
      return 1;
    }
  }
  *row = kVoiceNoRow;
  return 0;
}

}  // namespace

int FindVoiceGroup(const char* name, int* row) { return FindCode(g_VoiceGroupTable, kVoiceGroupRows, name, row); }
int FindVoiceChar(const char* name, int* row) { return FindCode(g_VoiceCharTable, kVoiceCharRows, name, row); }
