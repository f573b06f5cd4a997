// Fixture of the scenario tests: the headless platform, empty root variable
// and constant lists, and helpers to declare variables and read the boxes.
#pragma once
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "scenario/script/named_constants.h"
#include "scenario/script/script_context.h"
#include "tests/support/headless_fixture.h"

class ScriptTest : public HeadlessTest {
 protected:
  void TearDown() override {
    VarListFree(&g_ScriptRoot.m_pVars);
    VarListFree(&g_pConstList);
    HeadlessTest::TearDown();
  }

  static void DefInt(const char* name, int32_t v, CVarNode** list = &g_ScriptRoot.m_pVars) {
    VarListAppend(name, list, VT_INT, &v);
  }
  static void DefFloat(const char* name, float v, CVarNode** list = &g_ScriptRoot.m_pVars) {
    VarListAppend(name, list, VT_FLOAT, &v);
  }
  static void DefText(const char* name, const std::string& v,
                      CVarNode** list = &g_ScriptRoot.m_pVars) {
    VarListAppend(name, list, VT_STRING, v.c_str());
  }

  // Lets the next `count` boxes through, answered OK.
  void AllowBoxes(size_t count) {
    for (size_t i = 0; i < count; ++i) Platform().ExpectBox(IDOK);
  }
  // Captions ("caption") or texts of the boxes shown so far, as UTF-8.
  std::vector<std::string> Captions() {
    std::vector<std::string> out;
    for (const auto& box : Platform().Boxes()) out.push_back(plat::SjisToUtf8(box.caption));
    return out;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const auto& box : Platform().Boxes()) out.push_back(plat::SjisToUtf8(box.text));
    return out;
  }
};
