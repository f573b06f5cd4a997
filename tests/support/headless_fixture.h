// Base fixture of the tests: a fresh headless platform per test, a failure for
// every message box the test did not expect, and a temporary folder that is
// also the game folder (QEL_GAME_DIR) and the configuration folder
// (XDG_CONFIG_HOME) for the length of the test; no removable media.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_platform.h"

// u8"..." literals as the byte strings the platform takes: U8 keeps UTF-8
// (file names on disk), Sjis converts (engine texts, box captions).
std::string U8(std::u8string_view utf8);
std::string Sjis(std::u8string_view utf8);

// Environment variables set for a test and put back as they were afterwards.
class SavedEnvironment {
 public:
  void Save(const char* name, const std::string& value);
  void RestoreAll();

 private:
  struct Entry {
    std::string name;
    bool had;
    std::string value;
  };
  std::vector<Entry> m_Saved;
};

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  plat::HeadlessPlatform& Platform() { return *m_pPlatform; }
  // The per-test folder, ending with '/'.
  const std::string& TempDir() const { return m_TempDir; }
  // Full path of `name` (relative, '/' separated) inside the folder.
  std::string PathOf(std::string_view name) const;
  // Writes a file inside the folder, making the folders on the way; returns its path.
  std::string WriteFile(std::string_view name, const std::vector<uint8_t>& bytes);
  std::string WriteFile(std::string_view name, std::string_view bytes);
  std::vector<uint8_t> ReadFile(std::string_view name) const;  // empty when missing
  // Sets an environment variable until the end of the test.
  void SetEnv(const char* name, const std::string& value) { m_SavedEnv.Save(name, value); }

 private:
  std::unique_ptr<plat::HeadlessPlatform> m_pPlatform;
  std::string m_TempDir;
  SavedEnvironment m_SavedEnv;
};
