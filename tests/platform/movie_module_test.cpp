// The movie module is found beside the executable or in the build tree,
// whatever the game folder; what only has its name is passed over.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/movie/movie_module.h"
#include "platform/system/system.h"
#include "tests/support/headless_fixture.h"

namespace {

using MovieModuleTest = HeadlessTest;

TEST_F(MovieModuleTest, IsLookedForBesideTheProgramThenInTheBuildTreeNeverInTheGameFolder) {
  // The fixture makes the temporary folder the game folder.
  const std::vector<std::string> folders = plat::MovieModuleFolders();
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], std::filesystem::path(plat::ProgramPath()).parent_path().string());
  EXPECT_TRUE(std::filesystem::equivalent(folders[1], QEL_BINARY_DIR));
}

TEST_F(MovieModuleTest, TheBuildsModuleLoads) {
  std::string failure;
  const plat::MovieModuleEntry* entry = plat::LoadMovieModule({TempDir() + "none", QEL_BINARY_DIR}, &failure);
  ASSERT_NE(entry, nullptr) << failure;
  EXPECT_EQ(entry->version, plat::kMovieCodecVersion);
  EXPECT_EQ(entry, plat::MovieModule());
}

struct NotAModule {
  const char* what;
  std::string bytes;  // of a file by the module's name; a folder by that name when empty
};

class NotAModuleCases : public MovieModuleTest, public ::testing::WithParamInterface<NotAModule> {};

TEST_P(NotAModuleCases, IsPassedOverForAModuleFurtherOnAndNamedWhenNoneIsLeft) {
  const std::string folder = TempDir() + "lib";
  const std::string path = folder + "/" + plat::kMovieModuleName;
  if (GetParam().bytes.empty()) {
    std::filesystem::create_directories(path);
  } else {
    WriteFile(std::string("lib/") + plat::kMovieModuleName, GetParam().bytes);
  }
  std::string failure;
  EXPECT_NE(plat::LoadMovieModule({folder, QEL_BINARY_DIR}, &failure), nullptr) << failure;
  EXPECT_EQ(plat::LoadMovieModule({folder}, &failure), nullptr);
  EXPECT_NE(failure.find(GetParam().bytes.empty() ? folder : path), std::string::npos) << failure;
}

INSTANTIATE_TEST_SUITE_P(Files, NotAModuleCases,
                         ::testing::Values(NotAModule{"Folder", ""}, NotAModule{"Text", "no shared object\n"},
                                           NotAModule{"ElfHead", std::string("\x7f" "ELF\x02\x01\x01", 7) +
                                                                     std::string(57, '\0')}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
