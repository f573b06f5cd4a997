// Fixture of the picture command tests: the script harness with every
// command handler installed and the named constants, the screens on demand,
// picture files written into the game folder's GRP, and the scene's records
// (sprites, gauges, rule mask, fill colour, filter) left empty afterwards.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "graphics/picture/colour_filters.h"
#include "graphics/scene/scene_compose.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/commands/command_table.h"
#include "scenario/core_calls.h"
#include "scenario/scene/engine_records.h"
#include "scenario/scene/gauge.h"
#include "scenario/saved/global_vars.h"
#include "scenario/script/named_constants.h"
#include "scenario/scene/sprite_table.h"
#include "tests/support/script_harness.h"
#include "tools/imgwrite/image_writer.h"

class PictureTest : public ScriptHarness {
 protected:
  void SetUp() override {
    ScriptHarness::SetUp();
    std::copy(std::begin(g_apfnCommand), std::end(g_apfnCommand), m_SavedHandlers);
    RegisterCommandHandlers();
    AppendBuiltinConstants();
    g_dwFillColor = 0;
    g_nMonoMode = 0;
  }
  void TearDown() override {
    // The table and the globals are shared by the whole test program: leave them as found.
    std::copy(std::begin(m_SavedHandlers), std::end(m_SavedHandlers), g_apfnCommand);
    FreeSpriteTable();
    FreeGauges();
    FreeEngineRecords();
    VarListFree(&g_pGlobalVarList);
    g_CoreCalls = CCoreCalls{};
    g_dwFillColor = 0;
    g_nMonoMode = 0;
    if (m_bScreens) VsReleaseAll();
    ScriptHarness::TearDown();
  }

  // Runs the lines of "::START / lines / ::END", stopping early when one waits.
  ScriptTrace RunLines(const std::string& lines) {
    WriteScript("main", "::START\n" + lines + "\n::END\n");
    Load("main");
    return Run(static_cast<int>(std::count(lines.begin(), lines.end(), '\n')) + 1);
  }

  void MakeScreens() {
    VsCreateAll(nullptr);
    m_bScreens = true;
    ASSERT_NE(g_pVsFront, nullptr);
  }

  // A w x h 24-bit picture of one colour as GRP/<name>.bmp.
  void WritePicture(std::string_view name, int w, int h, uint8_t b = 0x40, uint8_t g = 0x80, uint8_t r = 0xC0) {
    imgw::Picture p;
    p.w = w;
    p.h = h;
    for (int i = 0; i < w * h; ++i) p.bgra.insert(p.bgra.end(), {b, g, r, 0xFF});
    WriteFile("GRP/" + std::string(name) + ".bmp", imgw::WriteBmp24(p, true));
  }

  // A pixel of a screen as 0xRRGGBB.
  static uint32_t PixelAt(const VirtualScreen* screen, int x, int y) {
    const uint8_t* p = screen->m_pBits + (static_cast<size_t>(y) * kVsWidth + x) * 4;
    return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
  }

  bool m_bScreens = false;

 private:
  CommandHandler m_SavedHandlers[kCommandCount] = {};
};
