// The files of an installation: the profile reader of setup.ini, the registry
// file, and the roots of removable media.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files/file.h"
#include "platform/files/profile_file.h"
#include "platform/files/registry_store.h"
#include "platform/files/removable_media.h"
#include "tests/support/headless_fixture.h"

namespace {

// Every test here runs on the headless fixture, whose WriteFile, PathOf and TempDir place files
// under one temporary folder.
class InstallFilesTest : public HeadlessTest {};

TEST_F(InstallFilesTest, ProfileValuesAreReadAsTheProfileCallsReadThem) {
  struct Case {
    const char* file;
    const char* expected;
  };
  // Each case writes a whole setup.ini and reads Reg/SubKey with "0" as the default. Together they
  // pin down several rules: section and key names match without regard to case, blanks around the
  // value are trimmed, and one matching pair of quotes is removed. The first match wins, lines
  // starting with ';' are skipped, and keys before any section are ignored.
  const Case cases[] = {
      {"[Reg]\r\nSubKey=Game\r\n", "Game"},
      {"[reg]\nsubkey = Game \n", "Game"},                         // case and blanks
      {"[Reg]\nSubKey=\"My Game\"\n", "My Game"},                   // one pair of quotes off
      {"[Reg]\nSubKey='x'\n", "x"},
      {"[Reg]\nSubKey=\"half\n", "\"half"},                         // a lone quote stays
      {"[Other]\nSubKey=No\n[Reg]\nSubKey=Yes\n", "Yes"},
      {"[Reg]\nOther=1\n", "0"},                                    // the default
      {"SubKey=Outside\n[Reg]\n", "0"},                             // outside any section
      {"[Reg]\n;SubKey=Comment\nSubKey=Real\n", "Real"},
      {"[Reg]\nSubKey=First\nSubKey=Second\n", "First"},
      {"[Reg]\nSubKey=\n", ""},
      {"[Reg]\nSubKey=A\n[Reg]\nSubKey=B\n", "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case rewrites the same setup.ini, so no case sees what an earlier one wrote.
    const std::string path = WriteFile("setup.ini", c.file);
    EXPECT_EQ(plat::ReadProfileString(path, "Reg", "SubKey", "0", 4095), c.expected);
  }
  // A file that does not exist gives the default, just as a missing key does.
  EXPECT_EQ(plat::ReadProfileString(PathOf("missing.ini"), "Reg", "SubKey", "0", 4095), "0");
}

TEST_F(InstallFilesTest, LongProfileValuesAreCutBetweenCharacters) {
  const std::string path = WriteFile("setup.ini", "[Reg]\nSubKey=" + std::string(5000, 'a') + "\n");
  // A value of 5000 characters with a limit of 4095 comes back as exactly 4095 of them.
  EXPECT_EQ(plat::ReadProfileString(path, "Reg", "SubKey", "0", 4095), std::string(4095, 'a'));
  // A two-byte character across the limit is left out whole.
  WriteFile("setup.ini", "[Reg]\nSubKey=ab\x82\xA0\n");
  // This reuses path, because WriteFile wrote to the same name. With a limit of 3, "ab" takes 2
  // bytes and the two-byte character would end at byte 4, so only 2 bytes come back.
  EXPECT_EQ(plat::ReadProfileString(path, "Reg", "SubKey", "0", 3), "ab");
}

TEST_F(InstallFilesTest, AMissingKeyIsMadeEmptyInAPrivateFile) {
  const std::string file = plat::RegistryFilePath();
  EXPECT_EQ(file, TempDir() + "config/qel/registry.ini");
  plat::RegistryValues values;
  // Opening an absent key creates the file with an empty section for it, and the open succeeds
  // with no values.
  ASSERT_TRUE(plat::OpenRegistryKey("Software\\Maker\\Game", &values));
  EXPECT_TRUE(values.empty());
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  // The file is readable and writable by its owner only, and its folder is open to its owner only.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((TempDir() + "config/qel").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const std::vector<uint8_t> made = ReadFile("config/qel/registry.ini");
  EXPECT_EQ(std::string(made.begin(), made.end()), "[Software\\Maker\\Game]\n");

  // Other keys stay as they are; names compare without regard to case.
  WriteFile("config/qel/registry.ini",
            "[Software\\Maker\\Other]\nPath=/elsewhere/\n[software\\maker\\GAME]\npath = /opt/game/\nInstType=1\n");
  // This open finds the section whose name differs only in case. The blanks around '=' are
  // trimmed, and value names are looked up without regard to case.
  ASSERT_TRUE(plat::OpenRegistryKey("Software\\Maker\\Game", &values));
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values["Path"], "/opt/game/");
  EXPECT_EQ(values["INSTTYPE"], "1");
}

TEST_F(InstallFilesTest, ADamagedRegistryFileOrAnUnfitNameOpensNoKey) {
  plat::RegistryValues values;
  // The three damages are a section header without its closing bracket, a line with no '=', and a
  // value with an empty name.
  for (const char* damaged : {"[Software\\Maker\\Game\nPath=/x/\n", "[Software\\Maker\\Game]\nno value here\n",
                              "[Software\\Maker\\Game]\n=/x/\n"}) {
    SCOPED_TRACE(damaged);
    WriteFile("config/qel/registry.ini", damaged);
    EXPECT_FALSE(plat::OpenRegistryKey("Software\\Maker\\Game", &values));
    EXPECT_TRUE(values.empty());
    // A damaged file is never written over.
    const std::vector<uint8_t> kept = ReadFile("config/qel/registry.ini");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), damaged);
  }
  // An empty key name, or one holding ']' or a line break, is refused.
  for (const char* name : {"", "Software\\A]B", "Software\\A\nB"}) EXPECT_FALSE(plat::OpenRegistryKey(name, &values));
}

TEST_F(InstallFilesTest, MediaRootsComeFromTheVariableWhenItIsSet) {
  // The variable is split at ':' and empty parts are dropped. Each root gets exactly one trailing
  // '/', so "/mnt/iso/" keeps a single slash.
  SetEnv("QEL_MEDIA_ROOTS", "/media/disc:/mnt/iso/::/run/cd");
  EXPECT_EQ(plat::RemovableMediaRoots(), (std::vector<std::string>{"/media/disc/", "/mnt/iso/", "/run/cd/"}));
  // A variable that is set but empty gives no roots.
  SetEnv("QEL_MEDIA_ROOTS", "");
  EXPECT_TRUE(plat::RemovableMediaRoots().empty());
}

TEST_F(InstallFilesTest, MediaRootsAreTheDiscFileSystemsInMountOrder) {
  const char* mounts =
      "/dev/vda / ext4 rw 0 0\n"
      "/dev/sr0 /media/cdrom0 iso9660 ro 0 0\n"
      "/dev/sr1 /media/My\\040Disc udf ro 0 0\n"
      "tmpfs /tmp tmpfs rw 0 0\n";
  // Only the iso9660 and udf mounts are kept, in the table's order. The escape \040 in a mount
  // point becomes a space, and each root ends in '/'.
  EXPECT_EQ(plat::MediaRootsInMounts(mounts), (std::vector<std::string>{"/media/cdrom0/", "/media/My Disc/"}));
}

TEST_F(InstallFilesTest, TheSameFileIsKnownUnderAnotherSpelling) {
  const std::string file = WriteFile("dir/prog", "x");
  WriteFile("other", "x");
  // A symbolic link and a spelling with doubled slashes both name the same file. Another file with
  // the same content does not, and a path that does not exist is never the same.
  ASSERT_EQ(symlink(file.c_str(), PathOf("link").c_str()), 0);
  EXPECT_TRUE(plat::IsSameFile(file, PathOf("link")));
  EXPECT_TRUE(plat::IsSameFile(file, TempDir() + "/dir//prog"));
  EXPECT_FALSE(plat::IsSameFile(file, PathOf("other")));
  EXPECT_FALSE(plat::IsSameFile(file, PathOf("missing")));
}

}  // namespace
