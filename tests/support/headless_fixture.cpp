/*
 * Implements the base fixture: SetUp installs a new headless platform as the current one, makes a
 * unique temporary folder and points the game, configuration and media variables at it. TearDown
 * undoes this in reverse order: it checks that every expected box was shown, restores the
 * environment, removes the folder, then uninstalls and destroys the platform. The file helpers map
 * relative names to paths inside that folder.
 */
#include "tests/support/headless_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/text/sjis.h"

namespace fs = std::filesystem;

// The bytes are reinterpreted as they are, with no conversion.
std::string U8(std::u8string_view utf8) {
  return std::string(reinterpret_cast<const char*>(utf8.data()), utf8.size());
}

std::string Sjis(std::u8string_view utf8) { return plat::Utf8ToSjis(U8(utf8)); }

void HeadlessTest::SetUp() {
  m_pPlatform = std::make_unique<plat::HeadlessPlatform>();
  // An unexpected box adds a failure and the test carries on.
  m_pPlatform->OnUnexpectedBox([](const plat::HeadlessPlatform::Box& box) {
    ADD_FAILURE() << "unexpected message box: caption \"" << plat::SjisToUtf8(box.caption)
                  << "\", text \"" << plat::SjisToUtf8(box.text) << "\"";
  });
  plat::Set(m_pPlatform.get());

  std::string pattern = (fs::temp_directory_path() / "qel-test-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX in place; when it fails FAIL returns from SetUp with m_TempDir
  // still empty, so TearDown removes nothing.
  if (mkdtemp(pattern.data()) == nullptr) {
    FAIL() << "cannot make a temporary folder";
  }
  m_TempDir = pattern + "/";

  m_SavedEnv.Save("QEL_GAME_DIR", m_TempDir);
  // The user's registry file and discs stay out of the tests.
  m_SavedEnv.Save("XDG_CONFIG_HOME", m_TempDir + "config");
  m_SavedEnv.Save("QEL_MEDIA_ROOTS", "");
}

void HeadlessTest::TearDown() {
  EXPECT_EQ(m_pPlatform->PendingExpectedBoxes(), 0u) << "expected message boxes were never shown";
  m_SavedEnv.RestoreAll();
  if (!m_TempDir.empty()) {
    std::error_code ec;
    fs::remove_all(m_TempDir, ec);
  }
  plat::Set(nullptr);
  m_pPlatform.reset();
}

void SavedEnvironment::Save(const char* name, const std::string& value) {
  const char* old = std::getenv(name);
  // Whether the variable existed is kept, so RestoreAll can unset it rather than leave it set to
  // an empty value.
  m_Saved.push_back({name, old != nullptr, old != nullptr ? old : ""});
  setenv(name, value.c_str(), 1);
}

void SavedEnvironment::RestoreAll() {
  // Going backwards makes a name saved twice end with the value from its first save, the one it
  // had before the test.
  for (auto it = m_Saved.rbegin(); it != m_Saved.rend(); ++it) {
    if (it->had)
      setenv(it->name.c_str(), it->value.c_str(), 1);
    else
      unsetenv(it->name.c_str());
  }
  m_Saved.clear();
}

std::string HeadlessTest::PathOf(std::string_view name) const {
  return m_TempDir + std::string(name);
}

std::string HeadlessTest::WriteFile(std::string_view name, std::string_view bytes) {
  const std::string path = PathOf(name);
  std::error_code ec;
  // Errors here are ignored; a folder that could not be made shows up as the failed write checked
  // below.
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(out.good()) << "cannot write " << path;
  return path;
}

std::string HeadlessTest::WriteFile(std::string_view name, const std::vector<uint8_t>& bytes) {
  return WriteFile(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> HeadlessTest::ReadFile(std::string_view name) const {
  std::ifstream in(PathOf(name), std::ios::binary);
  // A missing file leaves the stream failed and the vector empty.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
