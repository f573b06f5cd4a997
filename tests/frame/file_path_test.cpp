#include "frame/file_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct SplitCase {
  std::string path, drive, dir, title, ext;
};

TEST(SplitPathTest, PartsOfPaths) {
  const std::string pairs300 = std::string(1, 'a') + [] {
    std::string s;
    for (int i = 0; i < 150; ++i) s += "\x88\x9F";  // a kanji, two bytes
    return s;
  }();
  const SplitCase cases[] = {
      {"C:\\game\\data\\file.ext", "C:", "\\game\\data\\", "file", ".ext"},
      {"c:file.ext", "c:", "", "file", ".ext"},
      {"/home/u/game/qel", "", "/home/u/game/", "qel", ""},
      {"a/b\\c.tar.gz", "", "a/b\\", "c.tar", ".gz"},
      {"dir.d/file", "", "dir.d/", "file", ""},
      {"dir/.hidden", "", "dir/", "", ".hidden"},
      {"1:\\x", "", "1:\\", "x", ""},
      {"name.", "", "", "name", "."},
      {"", "", "", "", ""},
      // 0x5C as the second byte of a Shift-JIS pair is no separator.
      {"C:\\\x95\x5C\\a.txt", "C:", "\\\x95\x5C\\", "a", ".txt"},
      {"dir\\\x95\x5Cx", "", "dir\\", "\x95\x5Cx", ""},
      // Parts longer than a Windows part are kept whole: cut, they would name
      // another file or folder.
      {"d/" + std::string(300, 'x') + ".e", "", "d/", std::string(300, 'x'), ".e"},
      {"d/" + pairs300, "", "d/", pairs300, ""},
      {"/" + std::string(300, 'f') + "/qel", "", "/" + std::string(300, 'f') + "/", "qel", ""},
  };
  for (const SplitCase& c : cases) {
    std::string drive, dir, title, ext;
    SplitPath(c.path, &drive, &dir, &title, &ext);
    EXPECT_EQ(drive, c.drive) << c.path;
    EXPECT_EQ(dir, c.dir) << c.path;
    EXPECT_EQ(title, c.title) << c.path;
    EXPECT_EQ(ext, c.ext) << c.path;
  }
}

enum class Op { kSetExt, kSetFileName, kAppendDir };

struct EditCase {
  std::string path;
  Op op;
  std::string arg;
  int result;
  std::string after;
};

int Apply(CFilePath* p, Op op, const std::string& arg) {
  switch (op) {
    case Op::kSetExt: return p->SetExt(arg);
    case Op::kSetFileName: return p->SetFileName(arg);
    case Op::kAppendDir: return p->AppendDir(arg);
  }
  return -1;
}

// A folder of `length` bytes made of 200-byte components, ending with '/'.
std::string DeepFolder(size_t length) {
  std::string s = "/";
  while (s.size() < length) s += std::string(std::min<size_t>(200, length - s.size() - 1), 'd') + "/";
  return s;
}

TEST(FilePathTest, EditsRebuildThePath) {
  // deep + "qel.exe" is 4092 bytes: three more fit, four do not. A refused
  // edit leaves the path as it was.
  const std::string deep = DeepFolder(CFilePath::kMaxPath - 10);
  ASSERT_EQ(deep.size() + 7, CFilePath::kMaxPath - 3);
  const EditCase cases[] = {
      {"C:\\g\\a.txt", Op::kSetExt, "bmp", 1, "C:\\g\\a.bmp"},
      {"C:\\g\\a.txt", Op::kSetExt, ".bmp", 1, "C:\\g\\a.bmp"},
      {"C:\\g\\a", Op::kSetExt, "bmp", 1, "C:\\g\\a.bmp"},
      {"C:\\g\\a.txt", Op::kSetExt, "", 1, "C:\\g\\a"},
      {"C:\\g\\a.txt", Op::kSetFileName, "b", 1, "C:\\g\\b"},
      {"C:\\g\\a.txt", Op::kSetFileName, "b.png", 1, "C:\\g\\b.png"},
      {"C:\\g\\a.txt", Op::kSetFileName, "x\\y/b.png", 1, "C:\\g\\b.png"},
      {"/g/qel", Op::kSetFileName, "save.dat", 1, "/g/save.dat"},
      {"C:\\g\\qel.exe", Op::kAppendDir, "save", 1, "C:\\g\\save\\qel.exe"},
      {"C:\\g\\qel.exe", Op::kAppendDir, "save\\", 1, "C:\\g\\save\\qel.exe"},
      {"C:\\g\\qel.exe", Op::kAppendDir, "", 1, "C:\\g\\qel.exe"},
      {"/home/u/game/qel", Op::kAppendDir, "save", 1, "/home/u/game/save\\qel"},
      {"/home/u/game/qel", Op::kAppendDir, "save/", 1, "/home/u/game/save/qel"},
      // A path without a folder gets one beside it, not in the root.
      {"qel", Op::kAppendDir, "save", 1, "save\\qel"},
      {"C:qel.exe", Op::kAppendDir, "save", 1, "C:save\\qel.exe"},
      {"qel", Op::kAppendDir, "", 1, "qel"},
      {deep + "qel.exe", Op::kAppendDir, "ab", 1, deep + "ab\\qel.exe"},
      {deep + "qel.exe", Op::kAppendDir, "abc", 0, deep + "qel.exe"},
      {deep + "qel.exe", Op::kSetExt, "abcdef", 1, deep + "qel.abcdef"},
      {deep + "qel.exe", Op::kSetExt, "abcdefg", 0, deep + "qel.exe"},
      {deep + "qel.exe", Op::kSetFileName, "qel12345.exe", 0, deep + "qel.exe"},
  };
  for (const EditCase& c : cases) {
    CFilePath p;
    p.SetPath(c.path);
    EXPECT_EQ(Apply(&p, c.op, c.arg), c.result) << c.path << " " << c.arg;
    EXPECT_EQ(p.Path(), c.after) << c.path << " " << c.arg;
    // The parts stay in step with the path.
    CFilePath fresh;
    fresh.SetPath(p.Path());
    EXPECT_EQ(p.Dir(), fresh.Dir()) << c.path << " " << c.arg;
    EXPECT_EQ(p.Title() + p.Ext(), fresh.Title() + fresh.Ext()) << c.path << " " << c.arg;
  }
}

TEST(FilePathTest, ARefusedEditLeavesThePathAsItWas) {
  // The program's own path, so deep that a folder beside it does not fit:
  // the refused edit keeps the path and its parts, and the next one that
  // fits works from them.
  const std::string folder = DeepFolder(CFilePath::kMaxPath - 6);
  const std::string program = folder + "qel";
  CFilePath p;
  p.SetPath(program);
  EXPECT_EQ(p.AppendDir("save"), 0);
  EXPECT_EQ(p.Path(), program);
  EXPECT_EQ(p.Dir(), folder);
  EXPECT_EQ(p.Title(), "qel");
  EXPECT_STREQ(p.GetDirPath(), folder.c_str());
  EXPECT_EQ(p.SetExt(".longer"), 0);
  EXPECT_EQ(p.Ext(), "");
  EXPECT_EQ(p.SetFileName("a.sav"), 1);
  EXPECT_EQ(p.Path(), folder + "a.sav");

  CFilePath copy;
  copy.CopyFrom(p);
  EXPECT_EQ(copy.Path(), folder + "a.sav");

  // A text that is already too long is refused the same way.
  p.SetPath(program + std::string(10, 'x'));
  EXPECT_EQ(p.Path(), folder + "a.sav");
  EXPECT_EQ(p.Title(), "a");
}

TEST(FilePathTest, LongFoldersComeBackWhole) {
  const std::string folder = DeepFolder(CFilePath::kMaxPath - 7);
  CFilePath p;
  p.SetPath(folder + "qel.exe");
  EXPECT_EQ(p.GetDirPath(), folder);
  EXPECT_STREQ(p.GetFileName(), "qel.exe");
}

TEST(FilePathTest, AppendDirTwiceGivesNestedFolder) {
  CFilePath p;
  p.SetPath("C:\\g\\qel.exe");
  p.AppendDir("save");
  p.AppendDir("bmp");
  EXPECT_STREQ(p.GetDirPath(), "C:\\g\\save\\bmp\\");
  EXPECT_STREQ(p.GetFileName(), "qel.exe");
}

TEST(FilePathTest, GettersShareOneResult) {
  CFilePath p;
  p.SetPath("C:\\g\\a.txt");
  const char* dir = p.GetDirPath();
  EXPECT_STREQ(dir, "C:\\g\\");
  const char* name = p.GetFileName();
  EXPECT_EQ(dir, name);
  EXPECT_STREQ(dir, "a.txt");
}

TEST(FilePathTest, CopyFromSplitsTheOthersPath) {
  CFilePath a, b;
  a.SetPath("/g/x/qel");
  b.SetPath("C:\\old\\f.txt");
  b.CopyFrom(a);
  EXPECT_EQ(b.Path(), "/g/x/qel");
  EXPECT_EQ(b.Drive(), "");
  EXPECT_STREQ(b.GetDirPath(), "/g/x/");
  EXPECT_STREQ(b.GetFileName(), "qel");
}

}  // namespace
