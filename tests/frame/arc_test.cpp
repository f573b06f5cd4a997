#include "frame/arc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/frame/largest_allocation.h"
#include "tests/support/aos_writer.h"
#include "tests/support/headless_fixture.h"

namespace {

std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
  std::vector<uint8_t> v(size);
  for (size_t i = 0; i < size; ++i) v[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
  return v;
}

std::vector<aos::Member> Members(const std::vector<std::string>& names) {
  std::vector<aos::Member> members;
  for (size_t i = 0; i < names.size(); ++i) members.push_back({names[i], Pattern(10 + i, uint8_t(i))});
  return members;
}

class ArcTest : public HeadlessTest {
 protected:
  std::vector<uint8_t> Build(const std::vector<aos::Member>& members) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(aos::BuildArchive("TEST.AOS", members, &bytes));
    return bytes;
  }
  std::string Write(const std::vector<uint8_t>& bytes, const char* name = "TEST.AOS") {
    return WriteFile(name, bytes);
  }
  std::string WriteArchive(const std::vector<aos::Member>& members) { return Write(Build(members)); }

  // Every way of reaching a member says it is missing.
  static void ExpectMissing(CArc* arc, const char* name) {
    uint8_t buf[64];
    EXPECT_EQ(arc->Find(name), -1) << name;
    EXPECT_EQ(arc->GetSize(name), -1) << name;
    EXPECT_EQ(arc->ReadMember(name, buf), -1) << name;
    EXPECT_EQ(arc->SeekMember(name), nullptr) << name;
  }
  static void ExpectMember(CArc* arc, const aos::Member& m) {
    ASSERT_EQ(arc->GetSize(m.name.c_str()), int(m.data.size())) << m.name;
    std::vector<uint8_t> got(m.data.size());
    EXPECT_EQ(arc->ReadMember(m.name.c_str(), got.data()), int(got.size())) << m.name;
    EXPECT_EQ(got, m.data) << m.name;
  }
};

TEST_F(ArcTest, ReadsMembersOfEverySize) {
  // Sizes around the 32,768-byte read chunk.
  const std::vector<aos::Member> members = {
      {"START.SCR", Pattern(1, 1)},     {"A.BMP", Pattern(32767, 2)}, {"B.BMP", Pattern(32768, 3)},
      {"C.BMP", Pattern(32769, 4)},     {"D.OGG", Pattern(70001, 5)}, {"E.DAT", Pattern(300, 6)},
  };
  CArc arc;
  ASSERT_EQ(arc.Open(WriteArchive(members), 0), 1);
  EXPECT_TRUE(arc.IsOpen());
  EXPECT_EQ(arc.GetCount(), 6);
  // Backwards, so that every lookup passes the end of the index.
  for (auto it = members.rbegin(); it != members.rend(); ++it) ExpectMember(&arc, *it);
  std::vector<uint8_t> got(1);
  EXPECT_EQ(arc.ReadMember("start.scr", got.data()), 1);
  EXPECT_EQ(got, members[0].data);
  ExpectMissing(&arc, "MISSING.SCR");
  ExpectMissing(&arc, "");
}

TEST_F(ArcTest, QuickPassesComeBeforeFullPasses) {
  CArc arc;
  ASSERT_EQ(arc.Open(WriteArchive(Members({"START.SCR", "X", "Start.scr", "eNd.scr", "end.scr"})), 0), 1);
  struct Case {
    const char* before;  // puts the cursor on its entry
    const char* name;
    int hit;
  };
  const Case cases[] = {
      // From the cursor (1), entry 2 fails the quick test ("St" against "st")
      // while entry 0 passes it ("ST"), so the second quick pass wins.
      {"X", "start.scr", 0},
      {"X", "START.SCR", 0},
      {"X", "Start.scr", 2},
      {"X", "START.scr", 0},
      // "sT" passes no quick test: the full pass from the cursor finds it.
      {"X", "sTART.SCR", 2},
      {"START.SCR", "sTART.SCR", 0},
      {"Start.scr", "sTART.SCR", 2},
      {"NONE", "sTART.SCR", 0},
      // An entry in lower case passes the quick test of a name in upper case:
      // "en" against "EN" wins over the earlier "eN", found only in full.
      {"X", "END.SCR", 4},
      {"X", "eNd.scr", 3},
      {"X", "ENd.scr", 4},
      {"X", "Y", -1},
  };
  for (const Case& c : cases) {
    arc.Find(c.before);
    EXPECT_EQ(arc.Find(c.name), c.hit) << c.before << " then " << c.name;
  }
}

TEST_F(ArcTest, LastHitCursorPicksAmongDuplicates) {
  CArc arc;
  ASSERT_EQ(arc.Open(WriteArchive(Members({"DUP", "E1", "E2", "E3", "E4", "E5", "E6", "E7", "DUP", "E9"})), 0), 1);
  struct Case {
    std::vector<const char*> lookups;
    std::vector<int> hits;
  };
  const Case cases[] = {
      {{"E7", "DUP", "DUP"}, {7, 8, 8}},
      {{"E7", "E7", "dup"}, {7, 7, 8}},
      {{"E9", "DUP"}, {9, 0}},
      {{"E1", "DUP", "E3", "DUP"}, {1, 8, 3, 8}},
      {{"DUP", "MISSING", "DUP"}, {8, -1, 0}},  // continuing from the last case's cursor
  };
  for (const Case& c : cases) {
    for (size_t i = 0; i < c.lookups.size(); ++i) EXPECT_EQ(arc.Find(c.lookups[i]), c.hits[i]) << c.lookups[i];
  }
  // GetSize and ReadMember move the cursor as Find does.
  arc.Find("E7");
  EXPECT_EQ(arc.GetSize("DUP"), 18);
  arc.Find("E1");
  std::vector<uint8_t> buf(18);
  EXPECT_EQ(arc.ReadMember("DUP", buf.data()), 18);
  EXPECT_EQ(buf, Pattern(18, 8));
}

TEST_F(ArcTest, NamesAreReadWithinTheir32Bytes) {
  std::vector<uint8_t> bytes = Build(Members({"A", "B", "C"}));
  // Entry 1's name fills its 32 bytes; its offset field (10) follows directly.
  std::fill_n(bytes.begin() + aos::EntryAt(1), 32, uint8_t('N'));
  CArc arc;
  ASSERT_EQ(arc.Open(Write(bytes), 0), 1);
  const std::string n32(32, 'N');
  EXPECT_EQ(arc.Find(n32.c_str()), 1);
  EXPECT_EQ(arc.Find(std::string(32, 'n').c_str()), 1);
  EXPECT_EQ(arc.Find((n32 + "\x0A").c_str()), -1);
  EXPECT_EQ(arc.Find(std::string(31, 'N').c_str()), -1);
  EXPECT_EQ(arc.GetSize(n32.c_str()), 11);
}

TEST_F(ArcTest, DamagedArchivesDoNotOpen) {
  const std::vector<aos::Member> members = Members({"START.SCR", "B.BMP"});
  const std::vector<uint8_t> good = Build(members);
  auto patched = [&](size_t at, uint32_t v) {
    std::vector<uint8_t> b = good;
    aos::PutU32(&b, at, v);
    return b;
  };
  auto cut = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + size); };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"no members", Build({})},
      {"empty file", {}},
      {"header cut", cut(aos::kHeaderSize - 1)},
      {"index cut", cut(aos::EntryAt(1) + 20)},
      {"index past the end", patched(aos::kIndexSizeAt, 0xFFFFFFF0u)},
      {"index one byte past the end", patched(aos::kIndexSizeAt, uint32_t(good.size() - aos::kHeaderSize + 1))},
      {"data base past the end", patched(aos::kDataBaseAt, uint32_t(good.size() + 1))},
  };
  for (const Case& c : cases) {
    CArc arc;
    // A failed open also forgets the index of the archive opened before.
    ASSERT_EQ(arc.Open(Write(good, "GOOD.AOS"), 0), 1);
    EXPECT_EQ(arc.Open(Write(c.bytes, "BAD.AOS"), 0), 0) << c.what;
    EXPECT_FALSE(arc.IsOpen()) << c.what;
    EXPECT_EQ(arc.GetCount(), 0) << c.what;
    ExpectMissing(&arc, "START.SCR");
    // Reopening the damaged file brings back no index either.
    EXPECT_EQ(arc.Reopen(), 1) << c.what;
    ExpectMissing(&arc, "START.SCR");
  }
  CArc arc;
  EXPECT_EQ(arc.Open(PathOf("NOWHERE.AOS"), 0), 0);
  ExpectMissing(&arc, "START.SCR");
  EXPECT_EQ(arc.Reopen(), 0);
}

TEST_F(ArcTest, AnIndexLargerThanTheFileIsNeverAllocated) {
  // An index size just under 2 GiB over a file of one entry: refused on the
  // file's size alone, not after a block of that size has been made.
  std::vector<uint8_t> bytes = Build(Members({"START.SCR"}));
  aos::PutU32(&bytes, aos::kIndexSizeAt, 0x7FFFFFD8u);
  const std::string path = Write(bytes);
  CArc arc;
  LargestAllocation largest;
  EXPECT_EQ(arc.Open(path, 0), 0);
  EXPECT_LT(largest.Bytes(), 1u << 20);
  ExpectMissing(&arc, "START.SCR");
}

TEST_F(ArcTest, MembersOutsideTheFileAreMissing) {
  const std::vector<aos::Member> members = Members({"A", "B", "C"});
  const std::vector<uint8_t> good = Build(members);
  const uint32_t dataSize = uint32_t(good.size() - aos::EntryAt(3));
  struct Case {
    const char* what;
    uint32_t offset, size;
  };
  const Case cases[] = {
      {"starts past the end", dataSize + 1, 1},
      {"ends one byte past the end", dataSize - 11, 12},
      {"offset wraps", 0xFFFFFFFFu, 2},
      {"size wraps", 10, 0xFFFFFFFFu},
      {"larger than an int", 0, 0x80000000u},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    aos::PutU32(&bytes, aos::EntryOffsetAt(1), c.offset);
    aos::PutU32(&bytes, aos::EntrySizeAt(1), c.size);
    CArc arc;
    ASSERT_EQ(arc.Open(Write(bytes), 0), 1) << c.what;
    EXPECT_EQ(arc.Find("B"), 1) << c.what;
    EXPECT_EQ(arc.GetSize("B"), -1) << c.what;
    uint8_t buf[16];
    EXPECT_EQ(arc.ReadMember("B", buf), -1) << c.what;
    EXPECT_EQ(arc.SeekMember("B"), nullptr) << c.what;
    ExpectMember(&arc, members[0]);
    ExpectMember(&arc, members[2]);  // ends exactly at the end of the file
  }
}

TEST_F(ArcTest, EmptyMemberHasSizeButNoRead) {
  CArc arc;
  ASSERT_EQ(arc.Open(WriteArchive({{"EMPTY", {}}, {"FULL", Pattern(4, 0)}}), 0), 1);
  uint8_t buf[4];
  EXPECT_EQ(arc.GetSize("EMPTY"), 0);
  EXPECT_EQ(arc.ReadMember("EMPTY", buf), -1);
  EXPECT_EQ(arc.Read(buf, 0), -1);
}

TEST_F(ArcTest, ClosedArchiveFindsNothing) {
  const std::vector<aos::Member> members = Members({"A", "B"});
  const std::string path = WriteArchive(members);
  CArc arc;
  ASSERT_EQ(arc.Open(path, 0), 1);
  EXPECT_EQ(arc.Close(), 1);
  EXPECT_FALSE(arc.IsOpen());
  EXPECT_EQ(arc.GetCount(), 2);  // the index stays
  ExpectMissing(&arc, "A");
  uint8_t buf[4];
  EXPECT_EQ(arc.Read(buf, sizeof(buf)), -1);
  ASSERT_TRUE(plat::RemoveFile(path));
  ExpectMissing(&arc, "A");
  EXPECT_EQ(arc.Reopen(), 0);
  ExpectMissing(&arc, "A");
}

TEST_F(ArcTest, ReopenKeepsTheIndex) {
  const std::vector<aos::Member> members = Members({"A", "B", "C"});
  std::vector<uint8_t> bytes = Build(members);
  CArc arc;
  ASSERT_EQ(arc.Open(Write(bytes), 0), 1);
  ASSERT_EQ(arc.Close(), 1);
  // The index on disk changes; the one in memory serves the lookups.
  bytes[aos::EntryAt(0)] = 'Z';
  Write(bytes);
  ASSERT_EQ(arc.Reopen(), 1);
  EXPECT_TRUE(arc.IsOpen());
  for (const aos::Member& m : members) ExpectMember(&arc, m);
  EXPECT_EQ(arc.Find("Z"), -1);
  // Members are checked against the file as it is now.
  ASSERT_EQ(arc.Close(), 1);
  bytes.resize(bytes.size() - 1);
  Write(bytes);
  ASSERT_EQ(arc.Reopen(), 1);
  ExpectMember(&arc, members[1]);
  EXPECT_EQ(arc.GetSize("C"), -1);
}

TEST_F(ArcTest, StreamsReadTheirMemberOnly) {
  const std::vector<aos::Member> members = {{"A", Pattern(100, 1)}, {"B", Pattern(50, 2)}, {"C", Pattern(9, 3)}};
  CArc arc;
  ASSERT_EQ(arc.Open(WriteArchive(members), 0), 1);
  const ArcStream* p = arc.SeekMember("b");
  ASSERT_NE(p, nullptr);
  const ArcStream b = *p;
  const ArcStream a = *arc.SeekMember("A");
  EXPECT_EQ(b.size, 50u);
  struct Case {
    uint32_t pos;
    size_t len;
    int64_t got;
  };
  const Case cases[] = {{0, 50, 50}, {10, 5, 5}, {45, 100, 5}, {49, 1, 1}, {50, 1, 0}, {51, 4, 0}, {0xFFFFFFFFu, 4, 0}};
  for (const Case& c : cases) {
    std::vector<uint8_t> buf(c.len + 8, 0xEE);
    EXPECT_EQ(b.ReadAt(c.pos, buf.data(), c.len), c.got) << c.pos;
    for (int64_t i = 0; i < c.got; ++i) EXPECT_EQ(buf[i], members[1].data[c.pos + i]) << c.pos;
    EXPECT_EQ(buf[c.got], 0xEE) << c.pos;
  }
  // Interleaved streams keep their own positions, also against whole reads,
  // and outlive the archive's own handle.
  uint8_t x[3], y[3];
  std::vector<uint8_t> whole(9);
  ASSERT_EQ(a.ReadAt(97, x, 3), 3);
  ASSERT_EQ(arc.ReadMember("C", whole.data()), 9);
  ASSERT_EQ(b.ReadAt(0, y, 3), 3);
  EXPECT_EQ(std::vector<uint8_t>(x, x + 3), std::vector<uint8_t>(members[0].data.begin() + 97, members[0].data.end()));
  EXPECT_EQ(std::vector<uint8_t>(y, y + 3), std::vector<uint8_t>(members[1].data.begin(), members[1].data.begin() + 3));
  EXPECT_EQ(whole, members[2].data);
  ASSERT_EQ(arc.Close(), 1);
  ASSERT_EQ(arc.Reopen(), 1);
  ASSERT_EQ(arc.Close(), 1);
  EXPECT_EQ(b.ReadAt(47, y, 3), 3);
  EXPECT_EQ(ArcStream{}.ReadAt(0, y, 3), -1);
}

TEST_F(ArcTest, CdModeOpensWithoutSectorSize) {
  const std::vector<aos::Member> members = {{"V.OGG", Pattern(40000, 9)}};
  CArc arc;
  EXPECT_EQ(arc.SetSectorChunk('D'), 0);
  ASSERT_EQ(arc.Open(WriteArchive(members), 1), 1);
  ExpectMember(&arc, members[0]);
}

}  // namespace
