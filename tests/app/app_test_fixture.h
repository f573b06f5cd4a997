// Start-up tests: g_App on the headless platform, with a single-instance lock
// of the test's own (the lock folder is the test's folder).
#pragma once
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/app_base.h"
#include "graphics/screen/screen_mode.h"
#include "tests/support/headless_fixture.h"

class AppTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetEnv("XDG_RUNTIME_DIR", TempDir());
    g_nScreenMode = 0;
    g_bMenuShown = 0;
    g_App.m_nFailStep = CAppBase::kStepNone;
    // A first script that waits for a click, so that start-up finds one.
    WriteStartScript("pause\n");
    // The installation as every game ships it; the key is made empty.
    WriteFile("setup.ini", "[Reg]\r\nSubKey=qel-test\r\n");
  }
  // Writes txt/START.TXT: `body` after "::START", then "::END"; "\n"
  // becomes CR LF and UTF-8 Shift-JIS.
  void WriteStartScript(std::string_view body) {
    std::string text = "::START\n" + std::string(body) + "::END\n";
    std::string crlf;
    for (char c : text) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    WriteFile("txt/START.TXT", Sjis(std::u8string_view(reinterpret_cast<const char8_t*>(crlf.data()), crlf.size())));
  }
  void TearDown() override {
    g_App.Exit();
    g_App.m_nFailStep = CAppBase::kStepNone;
    HeadlessTest::TearDown();
  }
};
