/*
 * Checks the script command table: the name stored for each code from 0 to 255, that codes 0 to
 * 254 each hold a name of 1 to 31 bytes with no handler set here, and that every name other than
 * dummy looks up to its own code; how LookupCommand reads a keyword, moves the text pointer past
 * it and sets the stop flag; and the scene flags a lookup changes in the core state, which the
 * last test swaps in and restores.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scenario/core_state.h"
#include "scenario/commands/command_table.h"

namespace {

TEST(CommandTable, CodesAndNames) {
  struct Case {
    int code;
    const char* name;
  };
  const Case cases[] = {
      {0, "nop"},        {16, "global"},   {17, "dummy"},   {127, "dummy"}, {128, "title"},
      {141, "backtitle"}, {151, "skipdisable"}, {157, "clrbacklog"}, {158, "dummy"},
      {159, "wbl"},      {171, "cv"},      {172, "dummy"},  {176, "bgmon"}, {185, "movie"},
      {186, "dummy"},    {192, "cls"},     {205, "win"},    {206, "dummy"}, {207, "ud"},
      {209, "readal"},   {210, "dummy"},   {223, "dummy"},  {224, "wndon"}, {231, "cgoff"},
      {240, "anmnum"},   {247, "rbtn"},    {253, "filter"}, {254, "dummy"}, {255, ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(g_aCommandNames[c.code], c.name) << c.code;
  // Code 255 is left out: its name is empty.
  for (int code = 0; code < 255; ++code) {
    ASSERT_NE(g_aCommandNames[code], nullptr) << code;
    EXPECT_NE(g_aCommandNames[code][0], '\0') << code;
    EXPECT_LE(std::strlen(g_aCommandNames[code]), 31u);
    EXPECT_EQ(g_apfnCommand[code], nullptr);
    // Every real keyword names one code only.
    if (std::strcmp(g_aCommandNames[code], "dummy") != 0) {
      const char* p = g_aCommandNames[code];
      char keyword[256];
      // dummy is skipped because it names many codes and looks up to the first, 17.
      EXPECT_EQ(LookupCommand(&p, keyword, nullptr), code) << g_aCommandNames[code];
    }
  }
}

TEST(CommandTable, LookupReadsTheKeyword) {
  struct Case {
    std::string text;
    int code;
    const char* rest;
  };
  const Case cases[] = {
      {"title(\"x\")", CMD_TITLE, "(\"x\")"},
      {"wait(100)", CMD_WAIT, "(100)"},
      {"nop", CMD_NOP, ""},
      {"dummy", 17, ""},  // the first of the unused codes
      {"Title", -1, ""},  // case matters
      {"unknown(1)", -1, "(1)"},
      {"chon\x82\xA0", -1, "\x82\xA0"},  // a double-byte character ends the name: not a command
      {"\x82\xA0", -1, "\x82\xA0"},
      {"", -1, ""},
      {std::string(31, 'a'), -1, ""},
      {std::string(40, 'b') + "(1)", -1, "bbbbbbbb(1)"},  // 32 bytes read at most
  };
  for (const Case& c : cases) {
    const char* p = c.text.c_str();
    char keyword[256];
    // Starts at 7 so that each case shows the lookup writes the flag: 1 after wait, 0 for
    // everything else, unknown names included.
    int stop = 7;
    EXPECT_EQ(LookupCommand(&p, keyword, &stop), c.code) << c.text;
    EXPECT_STREQ(p, c.rest) << c.text;
    // The keyword is what was read: "wait(100)" leaves "(100)", so the first 9 - 5 = 4 bytes.
    EXPECT_EQ(std::string(keyword), c.text.substr(0, c.text.size() - std::strlen(c.rest)));
    EXPECT_EQ(stop, (c.code == CMD_WAIT) ? 1 : 0) << c.text;
  }
}

TEST(CommandTable, SceneAndStopFlags) {
  CCoreState core;
  CCoreState* saved = CoreState();
  SetCoreState(&core);
  struct Case {
    const char* keyword;
    int held_after;    // from held = 0
    int screen_out;    // from screen-out = 2
    int stop;
  };
  // Scene commands hold the scene, transitions reset screen-out to 0 and stop, the waits and
  // window commands only stop, and efex and title touch neither.
  const Case cases[] = {
      {"chon", 1, 2, 0},  {"choff", 1, 2, 0}, {"bgon", 1, 2, 0},  {"bgoff", 1, 2, 0},
      {"cgon", 1, 2, 0},  {"cgoff", 1, 2, 0}, {"mono", 1, 2, 0},  {"fill", 1, 2, 0},
      {"ef", 0, 0, 1},    {"ud", 0, 0, 1},    {"bout", 0, 0, 1},  {"bin", 0, 0, 1},
      {"wout", 0, 0, 1},  {"win", 0, 0, 1},   {"pause", 0, 2, 1}, {"wait", 0, 2, 1},
      {"wndon", 0, 2, 1}, {"wndoff", 0, 2, 1}, {"efex", 0, 2, 0}, {"title", 0, 2, 0},
  };
  for (const Case& c : cases) {
    core.m_bSceneHeld = 0;
    core.m_nScreenOut = 2;
    const char* p = c.keyword;
    char keyword[256];
    int stop = 0;
    ASSERT_GE(LookupCommand(&p, keyword, &stop), 0) << c.keyword;
    EXPECT_EQ(core.m_bSceneHeld, c.held_after) << c.keyword;
    EXPECT_EQ(core.m_nScreenOut, c.screen_out) << c.keyword;
    EXPECT_EQ(stop, c.stop) << c.keyword;
  }
  // The transitions also release a held scene.
  core.m_bSceneHeld = 1;
  const char* p = "ef";
  char keyword[256];
  LookupCommand(&p, keyword, nullptr);
  EXPECT_EQ(core.m_bSceneHeld, 0);
  // core is local, so the previous state goes back before it is destroyed.
  SetCoreState(saved);
}

}  // namespace
