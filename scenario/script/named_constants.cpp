/*
 * Holds the named-constant list and fills it with a fixed table of built-in names, each paired
 * with a 32-bit value and appended in table order.
 */
#include "scenario/script/named_constants.h"

CVarNode* g_pConstList = nullptr;
// Searched on every line: found through an index, not by walking.
static const bool s_bIndexed = VarListKeepIndex(&g_pConstList);

namespace {

struct Builtin {
  const char* name;
  int32_t value;
};

// Values repeat across names: TRANS and MEMBER are both 3, and NUM, BL_BCK and OL_CUTIN are all 0.
// A value alone therefore does not tell which name produced it.
constexpr Builtin kBuiltins[] = {
    {"ALL", -1},       {"NUM", 0},         {"SIZE", 1},       {"POS", 2},        {"TRANS", 3},
    {"MEMBER", 3},     {"SYS", 4},         {"TXT", 4},        {"MAX", 4},        {"ADD", 5},
    {"CEL", 5},        {"DIR", 5},         {"PNT", 6},        {"FRM", 6},        {"COLOR", 6},
    {"FP", 7},         {"VALUE", 7},       {"PP", 8},         {"PER", 8},        {"BTN", 9},
    {"MOD", 10},       {"BL_BCK", 0},      {"BL_FWD", 1},     {"BL_TOP", 2},     {"BL_BTM", 3},
    {"BL_EXT", 4},     {"OL_CUTIN", 0},    {"OL_RGB", 1},     {"OL_MASK", 2},    {"OL_BL", 10},
    {"OL_BR", 11},     {"OL_BT", 12},      {"OL_BB", 13},     {"OL_WL", 15},     {"OL_WR", 16},
    {"OL_WT", 17},     {"OL_WB", 18},      {"EF_L2R", 1},     {"EF_R2L", 2},     {"EF_T2B", 3},
    {"EF_B2T", 4},     {"EF_SLR", 11},     {"EF_STB", 12},    {"EF_RLR", 16},    {"EF_RRL", 17},
    {"LEFT", 0xFFF0},  {"CENTER", 0xFFF1}, {"RIGHT", 0xFFF2}, {"NON", 0xFFF3},
};
// Ties the table's length to the count of 49 that the header promises, so adding or removing an
// entry stops the build until both agree.
static_assert(sizeof kBuiltins / sizeof kBuiltins[0] == 49);

}  // namespace

void AppendBuiltinConstants() {
  for (const Builtin& c : kBuiltins) VarListAppend(c.name, &g_pConstList, VT_INT, &c.value);
}
