#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/file.h"
#include "tests/support/headless_fixture.h"

namespace {

class FileTest : public HeadlessTest {};

struct ResolveCase {
  std::string query;     // relative to the folder; Shift-JIS where it has bytes >= 0x80
  std::string expected;  // relative to the folder, as on disk; "" when it does not resolve
};

TEST_F(FileTest, ResolvePathFindsNamesWithoutRegardToCase) {
  WriteFile("Data/Sub/File.TXT", "x");
  WriteFile(U8(u8"ソフト/表.dat"), "x");  // on disk in UTF-8
  WriteFile("raw\x83\x5C.bin", "x");   // on disk as raw Shift-JIS bytes
  WriteFile("Same.txt", "x");
  WriteFile("same.txt", "x");

  const ResolveCase cases[] = {
      {"Data/Sub/File.TXT", "Data/Sub/File.TXT"},
      {"data/sub/file.txt", "Data/Sub/File.TXT"},
      {"DATA\\SUB\\FILE.txt", "Data/Sub/File.TXT"},
      {"data//sub\\\\file.txt", "Data/Sub/File.TXT"},
      {"data/", "Data/"},
      {"data/sub/new.txt", "Data/Sub/new.txt"},  // missing last component keeps its spelling
      {"data/nodir/new.txt", ""},           // a missing folder on the way
      {"nodir\\x", ""},
      // "ソフト\表.DAT": both names end in 0x5C, which is no separator there.
      {"\x83\x5C\x83\x74\x83\x67\\\x95\x5C.DAT", U8(u8"ソフト/表.dat")},
      {"\x83\x5C\x83\x74\x83\x67/\x95\x5C.dat", U8(u8"ソフト/表.dat")},
      {U8(u8"ソフト/表.dat"), U8(u8"ソフト/表.dat")},
      {"RAW\x83\x5C.BIN", "raw\x83\x5C.bin"},
      {"same.txt", "same.txt"},  // the exact name first
      {"SAME.TXT", "Same.txt"},  // else the smallest match
  };
  for (const ResolveCase& c : cases) {
    const std::string expected = c.expected.empty() ? std::string() : TempDir() + c.expected;
    EXPECT_EQ(plat::ResolvePath(TempDir() + c.query), expected) << c.query;
  }
  EXPECT_EQ(plat::ResolvePath(""), "");
  EXPECT_EQ(plat::ResolvePath("/"), "/");
}

TEST(IsContainedName, Table) {
  const struct {
    const char* name;
    bool contained;
  } cases[] = {
      {"a.txt", true},
      {"save\\s001.dat", true},
      {"GRP/bg01.abm", true},
      {".", true},
      {"...", true},
      {"1:a", true},
      {"\x83\x5C..", true},  // "ソ..": the pair ends in 0x5C, no ".." component
      {"", false},
      {"/etc/passwd", false},
      {"\\x", false},
      {"C:x", false},
      {"c:\\x", false},
      {"..", false},
      {"..\\x", false},
      {"a/../b", false},
      {"a\\..\\b", false},
      {"a/..", false},
      {"*.dat", false},
      {"a?.dat", false},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::IsContainedName(c.name), c.contained) << c.name;
}

TEST_F(FileTest, WriteFileAtomicReplacesWholeAndLeavesNoTemporary) {
  const std::string path = TempDir() + "save/s001.dat";
  ASSERT_TRUE(plat::MakeDir(TempDir() + "SAVE"));
  ASSERT_TRUE(plat::MakeDir(TempDir() + "save"));  // already there: still a success

  const std::string first(100000, 'a');
  ASSERT_TRUE(plat::WriteFileAtomic(path, first.data(), first.size()));
  const std::string second = "short";
  ASSERT_TRUE(plat::WriteFileAtomic(TempDir() + "Save\\S001.DAT", second.data(), second.size()));

  std::vector<uint8_t> got;
  ASSERT_TRUE(plat::ReadWholeFile(path, &got));
  EXPECT_EQ(std::string(got.begin(), got.end()), second);
  EXPECT_EQ(plat::FindFiles(TempDir() + "save", "*"), std::vector<std::string>{"s001.dat"});

  EXPECT_FALSE(plat::WriteFileAtomic(TempDir() + "missing/x.dat", "x", 1));
  EXPECT_FALSE(plat::ReadWholeFile(TempDir() + "missing.dat", &got));
}

// Files written together: a failure before the renames, here the second
// name taken by a folder, changes neither file and leaves no temporary.
TEST_F(FileTest, FilesWrittenTogetherAllChangeOrNone) {
  const std::string dir = TempDir() + "save/";
  ASSERT_TRUE(plat::MakeDir(dir));
  ASSERT_TRUE(plat::WriteFilesAtomic({{dir + "a.dat", "old a", 5}, {dir + "b.dat", "old b", 5}}));
  ASSERT_TRUE(plat::WriteFilesAtomic({{dir + "A.DAT", "new a", 5}, {dir + "b.dat", "new b!", 6}}));
  std::vector<uint8_t> got;
  ASSERT_TRUE(plat::ReadWholeFile(dir + "a.dat", &got));
  EXPECT_EQ(std::string(got.begin(), got.end()), "new a");
  ASSERT_TRUE(plat::ReadWholeFile(dir + "b.dat", &got));
  EXPECT_EQ(std::string(got.begin(), got.end()), "new b!");
  ASSERT_TRUE(plat::MakeDir(dir + "c.dat"));
  EXPECT_FALSE(plat::WriteFilesAtomic({{dir + "a.dat", "lost", 4}, {dir + "c.dat", "lost", 4}}));
  ASSERT_TRUE(plat::ReadWholeFile(dir + "a.dat", &got));
  EXPECT_EQ(std::string(got.begin(), got.end()), "new a");
  EXPECT_EQ(plat::FindFiles(dir, "*"), (std::vector<std::string>{"a.dat", "b.dat", "c.dat"}));
}

TEST_F(FileTest, TemporariesOfInterruptedWritesAreRemoved) {
  namespace fs = std::filesystem;
  const std::string dir = TempDir() + "save/";
  ASSERT_TRUE(plat::MakeDir(dir));
  ASSERT_TRUE(plat::WriteFileAtomic(dir + "s001.dat", "kept", 4));
  auto put = [&](const std::string& name) { WriteFile("save/" + name, "x"); };
  put("s002.dat.tmp-a1B2c3");  // an interrupted write: removed
  put("global.dat.tmp-ZZZZZZ");  // removed
  put("s003.dat.tmp-Q9w8E7");  // made a moment ago: removed too, no other write can be under way
  put("s004.dat.tmp-abc");     // not our naming
  put("s005.dat.tmp-abcdef.bak");
  put(".tmp-abcdef");  // no name before it
  put("s006.dat.tmp-ab_def");
  put("s007.dat");
  put("deeper/s008.dat.tmp-abcdef");  // below the folder
  fs::create_directory(dir + "s009.dat.tmp-abcdef");
  WriteFile("outside.dat", "x");
  fs::create_symlink(TempDir() + "outside.dat", dir + "s010.dat.tmp-abcdef");
  put("s011.dat.tmp-pair");  // an intent record cut short: nothing to settle

  plat::RemoveInterruptedWrites(TempDir() + "save");
  EXPECT_EQ(plat::FindFiles(dir, "*"),
            (std::vector<std::string>{".tmp-abcdef", "deeper", "s001.dat", "s004.dat.tmp-abc",
                                      "s005.dat.tmp-abcdef.bak", "s006.dat.tmp-ab_def", "s007.dat",
                                      "s009.dat.tmp-abcdef", "s010.dat.tmp-abcdef"}));
  EXPECT_TRUE(plat::FileExists(dir + "deeper/s008.dat.tmp-abcdef"));
  EXPECT_TRUE(plat::FileExists(TempDir() + "outside.dat"));
  plat::RemoveInterruptedWrites(TempDir() + "missing");  // nothing to do, no harm
}

// Files written together stay together whatever moment a crash takes: the
// next look at the folder finishes a write whose files were all renamed and
// puts back the old files of any other; a rename that fails puts back at once.
TEST_F(FileTest, FilesWrittenTogetherStayTogetherAcrossACrash) {
  const std::string dir = TempDir() + "save/";
  ASSERT_TRUE(plat::MakeDir(dir));
  auto text = [&](const char* name) {
    std::vector<uint8_t> got;
    return plat::ReadWholeFile(dir + name, &got) ? std::string(got.begin(), got.end()) : std::string("(none)");
  };
  static size_t s_nStep;
  static plat::WriteStep s_Action;
  struct Case {
    size_t step;
    plat::WriteStep action;
    bool before;  // a file b.dat before the write (a.dat is always there)
    const char* a;
    const char* b;
    bool written;
  };
  const Case cases[] = {
      {0, plat::WriteStep::kStop, true, "old a", "old b", false},  // before the intent
      {1, plat::WriteStep::kStop, true, "old a", "old b", false},  // before the first rename
      {2, plat::WriteStep::kStop, true, "old a", "old b", false},  // between the renames
      {2, plat::WriteStep::kStop, false, "old a", "(none)", false},
      {3, plat::WriteStep::kStop, true, "new a", "new b", false},  // after both
      {2, plat::WriteStep::kFail, true, "old a", "old b", false},  // the second rename fails
      {2, plat::WriteStep::kFail, false, "old a", "(none)", false},
      {1, plat::WriteStep::kFail, true, "old a", "old b", false},
      {9, plat::WriteStep::kGoOn, true, "new a", "new b", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " action " << int(c.action) << " before " << c.before);
    plat::RemoveFile(dir + "b.dat");
    ASSERT_TRUE(plat::WriteFileAtomic(dir + "a.dat", "old a", 5));
    if (c.before) {
      ASSERT_TRUE(plat::WriteFileAtomic(dir + "b.dat", "old b", 5));
    }
    s_nStep = c.step;
    s_Action = c.action;
    plat::SetWriteStepProbe([](size_t step) { return step == s_nStep ? s_Action : plat::WriteStep::kGoOn; });
    const bool written = plat::WriteFilesAtomic({{dir + "a.dat", "new a", 5}, {dir + "b.dat", "new b", 5}});
    plat::SetWriteStepProbe(nullptr);
    EXPECT_EQ(written, c.written);
    plat::RemoveInterruptedWrites(dir);
    EXPECT_EQ(text("a.dat"), c.a);
    EXPECT_EQ(text("b.dat"), c.b);
    const std::vector<std::string> left = plat::FindFiles(dir, "*");
    EXPECT_EQ(left.size(), c.b == std::string("(none)") ? 1u : 2u) << testing::PrintToString(left);
  }
}

// Nothing is written through a link beneath the game folder, whatever part
// of the path it is; reading through links goes on.
TEST_F(FileTest, WritesNeverFollowALinkOutOfTheGameFolder) {
  namespace fs = std::filesystem;
  char outsideTemplate[] = "/tmp/qel-outside-XXXXXX";
  ASSERT_NE(mkdtemp(outsideTemplate), nullptr);
  const std::string outside = std::string(outsideTemplate) + "/";
  std::vector<uint8_t> got;
  {
    plat::File f;
    ASSERT_TRUE(f.Open(outside + "kept.dat", plat::File::Mode::CreateAlways));
    ASSERT_EQ(f.Write("outside", 7), 7);
  }
  fs::create_directory_symlink(outside, TempDir() + "save");
  WriteFile("real/x", "");
  fs::create_symlink(outside + "kept.dat", TempDir() + "real/kept.dat");
  fs::create_directory_symlink(outside, TempDir() + "real/link");
  const std::string refused[] = {"save/new.dat", "SAVE/new.dat", "real/link/new.dat", "real/kept.dat",
                                 "real/../save/new.dat"};
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    const std::string path = TempDir() + name;
    EXPECT_FALSE(plat::WriteFileAtomic(path, "in", 2));
    EXPECT_FALSE(plat::WriteFilesAtomic({{path, "in", 2}, {path + "2", "in", 2}}));
    plat::File f;
    EXPECT_FALSE(f.Open(path, plat::File::Mode::ReadWrite));
    EXPECT_FALSE(f.Open(path, plat::File::Mode::CreateAlways));
  }
  EXPECT_FALSE(plat::MakeDir(TempDir() + "save/dir"));
  EXPECT_FALSE(plat::MakeDir(TempDir() + "real/link/dir"));
  EXPECT_FALSE(plat::RenameReplace(TempDir() + "save/kept.dat", TempDir() + "real/moved.dat"));
  EXPECT_FALSE(plat::RemoveFile(TempDir() + "save/kept.dat"));
  plat::RemoveInterruptedWrites(TempDir() + "save");
  EXPECT_EQ(plat::FindFiles(outside, "*"), std::vector<std::string>{"kept.dat"});
  ASSERT_TRUE(plat::ReadWholeFile(outside + "kept.dat", &got));
  EXPECT_EQ(std::string(got.begin(), got.end()), "outside");
  // Reading goes through the links.
  ASSERT_TRUE(plat::ReadWholeFile(TempDir() + "save/kept.dat", &got));
  EXPECT_EQ(std::string(got.begin(), got.end()), "outside");
  ASSERT_TRUE(plat::ReadWholeFile(TempDir() + "real/kept.dat", &got));
  // Real folders beneath the game folder, and folders elsewhere, are written as ever.
  EXPECT_TRUE(plat::WriteFileAtomic(TempDir() + "real/new.dat", "in", 2));
  EXPECT_TRUE(plat::MakeDir(TempDir() + "real/sub"));
  EXPECT_TRUE(plat::WriteFileAtomic(outside + "new.dat", "in", 2));
  fs::remove_all(outside);
}

TEST_F(FileTest, ReadAtLeavesThePositionAlone) {
  WriteFile("f.bin", "0123456789");
  plat::File f;
  ASSERT_TRUE(f.Open(TempDir() + "F.BIN", plat::File::Mode::Read));
  EXPECT_EQ(f.Size(), 10);
  char buf[8] = {};
  ASSERT_EQ(f.Read(buf, 2), 2);
  EXPECT_EQ(std::string(buf, 2), "01");
  ASSERT_EQ(f.ReadAt(5, buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "567");
  EXPECT_EQ(f.Tell(), 2);
  ASSERT_EQ(f.Read(buf, 2), 2);
  EXPECT_EQ(std::string(buf, 2), "23");
  EXPECT_EQ(f.ReadAt(8, buf, 5), 2);  // short at the end
  EXPECT_EQ(f.ReadAt(100, buf, 5), 0);
  EXPECT_EQ(f.ReadAt(~0ull, buf, 5), -1);
  EXPECT_EQ(f.Write("x", 1), -1);  // opened for reading
}

TEST_F(FileTest, OpenModes) {
  plat::File f;
  EXPECT_FALSE(f.Open(TempDir() + "none.dat", plat::File::Mode::Read));
  EXPECT_FALSE(f.Open(TempDir(), plat::File::Mode::Read));  // a folder is no file
  ASSERT_TRUE(f.Open(TempDir() + "rw.dat", plat::File::Mode::ReadWrite));
  EXPECT_EQ(f.Write("abcdef", 6), 6);
  EXPECT_TRUE(f.Truncate(4));
  EXPECT_TRUE(f.Flush());
  EXPECT_EQ(f.Size(), 4);
  ASSERT_TRUE(f.Open(TempDir() + "RW.DAT", plat::File::Mode::ReadWrite));  // kept
  EXPECT_EQ(f.Size(), 4);
  ASSERT_TRUE(f.Open(TempDir() + "rw.dat", plat::File::Mode::CreateAlways));  // emptied
  EXPECT_EQ(f.Size(), 0);
  plat::File moved(std::move(f));
  EXPECT_FALSE(f.IsOpen());
  EXPECT_TRUE(moved.IsOpen());
}

TEST_F(FileTest, RegionLocksConflictBetweenOpensOfOneProcess) {
  WriteFile("lock.dat", std::string(64, 'x'));
  const std::string path = TempDir() + "lock.dat";
  plat::File a, b;
  ASSERT_TRUE(a.Open(path, plat::File::Mode::ReadWrite));
  ASSERT_TRUE(b.Open(path, plat::File::Mode::ReadWrite));
  ASSERT_TRUE(a.LockRegion(0, 10));
  EXPECT_FALSE(b.LockRegion(5, 10));
  EXPECT_TRUE(b.LockRegion(10, 5));  // touching, not overlapping
  {
    // Closing some other open of the file must not drop a's lock.
    plat::File c;
    ASSERT_TRUE(c.Open(path, plat::File::Mode::Read));
  }
  EXPECT_FALSE(b.LockRegion(0, 1));
  EXPECT_TRUE(a.UnlockRegion(0, 10));
  EXPECT_TRUE(b.LockRegion(0, 10));
  a.Close();
  b.Close();

  // A file open for reading takes a lock too.
  plat::File r;
  ASSERT_TRUE(r.Open(path, plat::File::Mode::Read));
  EXPECT_TRUE(r.LockRegion(0, 64));
  ASSERT_TRUE(a.Open(path, plat::File::Mode::ReadWrite));
  EXPECT_FALSE(a.LockRegion(0, 64));
}

TEST_F(FileTest, FindFilesMatchesPatternsWithoutRegardToCase) {
  for (const std::string& name : std::vector<std::string>{"save000.dat", "SAVE001.DAT", "save01.dat", "save002.bmp", "readme", U8(u8"セーブ.dat")}) {
    WriteFile(name, "x");
  }
  const struct {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"save???.dat", {"SAVE001.DAT", "save000.dat"}},
      {"*.DAT", {"SAVE001.DAT", "save000.dat", "save01.dat", U8(u8"セーブ.dat")}},
      {"*.*", {"SAVE001.DAT", "readme", "save000.dat", "save002.bmp", "save01.dat", U8(u8"セーブ.dat")}},
      {"\x83\x5A\x81\x5B\x83\x75.*", {U8(u8"セーブ.dat")}},  // "セーブ.*" in Shift-JIS
      {"???.dat", {U8(u8"セーブ.dat")}},                       // '?' is one character
      {"none*", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::FindFiles(TempDir(), c.pattern), c.names) << c.pattern;
  EXPECT_TRUE(plat::FindFiles(TempDir() + "missing", "*").empty());
}

TEST_F(FileTest, SmallOperations) {
  WriteFile("Old.txt", "x");
  EXPECT_TRUE(plat::FileExists(TempDir() + "old.TXT"));
  EXPECT_FALSE(plat::IsDirectory(TempDir() + "old.txt"));
  EXPECT_TRUE(plat::IsDirectory(TempDir()));
  plat::LocalTime t{};
  ASSERT_TRUE(plat::LastWriteTime(TempDir() + "OLD.txt", &t));
  EXPECT_GE(t.year, 2020);
  EXPECT_TRUE(t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31);
  EXPECT_TRUE(plat::RenameReplace(TempDir() + "old.txt", TempDir() + "new.txt"));
  EXPECT_FALSE(plat::FileExists(TempDir() + "Old.txt"));
  EXPECT_TRUE(plat::RemoveFile(TempDir() + "NEW.TXT"));
  EXPECT_FALSE(plat::RemoveFile(TempDir() + "new.txt"));
  EXPECT_FALSE(plat::LastWriteTime(TempDir() + "new.txt", &t));
}

// The full time the file system keeps: writes within one second still
// compare in their order.
TEST_F(FileTest, TheLastWriteStampKeepsPartsOfASecond) {
  WriteFile("a.txt", "x");
  const timespec times[2] = {{1700000000, 250000000}, {1700000000, 750000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, (TempDir() + "a.txt").c_str(), times, 0), 0);
  int64_t stamp = 0;
  ASSERT_TRUE(plat::LastWriteStamp(TempDir() + "A.TXT", &stamp));
  EXPECT_EQ(stamp, 1700000000LL * 1000000000 + 750000000);
  EXPECT_FALSE(plat::LastWriteStamp(TempDir() + "none.txt", &stamp));
}

}  // namespace
