// The settings screen writes system.dat when it is left with a change, so
// that a crash or a power cut after it keeps what the player set; left
// without a change it writes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "scenario/saved/settings.h"
#include "scenario/saved/system_data.h"
#include "screens/config_mode.h"
#include "tests/screens/screen_fixture.h"

namespace {

constexpr POINT kEffectsOff{505 + 16, 133 + 20};

class ConfigSaveTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    for (const char* name : {"grp/cfm_bk0.bmp", "grp/cfm_bk1.bmp"})
      WriteFile(name, imgw::WriteBmp24(Solid(1024, 600, Bgr{230, 240, 250}), false));
    WriteFile("grp/cfm_cp.abm", imgw::WriteAbm32(Solid(256, 376, Bgr{40, 80, 160})));
    ApplyConfig(g_DefaultConfig);
    g_bSoundOn = 0;
  }
  void TearDown() override {
    ApplyConfig(g_DefaultConfig);
    ScreenTest::TearDown();
  }
  static uint32_t Word(const std::vector<uint8_t>& file, size_t word) {
    uint32_t v = 0;
    if (file.size() >= (word + 1) * 4) std::memcpy(&v, file.data() + word * 4, 4);
    return v;
  }
};

TEST_F(ConfigSaveTest, LeavingWithAChangeWritesTheSettingsAtOnce) {
  std::remove(PathOf("save/system.dat").c_str());
  KeyAt(Platform().Now() + 300, kDikSpace);
  EXPECT_EQ(m_pCore->RunConfigMode(), 0);
  EXPECT_TRUE(ReadFile("save/system.dat").empty()) << "nothing changed, nothing written";

  ClickAt(Platform().Now() + 100, kEffectsOff.x, kEffectsOff.y);
  KeyAt(Platform().Now() + 500, kDikSpace);
  EXPECT_EQ(m_pCore->RunConfigMode(), 0);
  ASSERT_EQ(g_bEffectsOff, 1);
  const std::vector<uint8_t> file = ReadFile("save/system.dat");
  EXPECT_EQ(file, SystemDataImage());
  EXPECT_EQ(Word(file, 4), 1u);  // effects off
}

}  // namespace
