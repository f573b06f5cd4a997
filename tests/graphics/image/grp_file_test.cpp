/*
 * Tests how graphics files are found by name. A loose file under grp/ comes first, then a member
 * of the same name in the GRP.AOS archive, then a Huffman-packed .dat member found by the name's
 * title alone. LoadGrpFile tries all three, while ReadGrpFile stops before the packed form. The
 * fixture builds the archive in the test folder and points the global archive at it, clearing that
 * pointer in TearDown before the archive closes.
 */
#include "graphics/image/grp_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/arc.h"
#include "graphics/image/image_buffer.h"
#include "tests/support/aos_writer.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/huff_encoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

class GrpFileTest : public HeadlessTest {
 protected:
  // The global pointer is cleared before Close, so later code cannot reach a closed archive
  // through it.
  void TearDown() override {
    g_pGrpArc = nullptr;
    m_Arc.Close();
    HeadlessTest::TearDown();
  }
  void OpenArchive(const std::vector<aos::Member>& members) {
    Bytes bytes;
    ASSERT_TRUE(aos::BuildArchive("GRP.AOS", members, &bytes));
    ASSERT_EQ(m_Arc.Open(WriteFile("GRP.AOS", bytes), 0), 1);
    g_pGrpArc = &m_Arc;
  }

  CArc m_Arc;
};

TEST_F(GrpFileTest, LooseFileThenMemberThenPackedForm) {
  WriteFile("grp/both.bmp", Text("loose"));
  OpenArchive({{"both.bmp", Text("member")},
               {"both.dat", huff::Encode(Text("packed"))},
               {"member.abm", Text("member only")},
               {"member.dat", huff::Encode(Text("packed too"))},
               {"packed.dat", huff::Encode(Text("packed only"))}});
  // both.bmp exists in all three places and the loose copy wins. member.abm has a member and a
  // packed form, and the member wins.
  EXPECT_EQ(LoadGrpFile("both.bmp"), Text("loose"));
  EXPECT_EQ(LoadGrpFile("member.abm"), Text("member only"));
  EXPECT_EQ(LoadGrpFile("packed.bmp"), Text("packed only"));
  // The packed form is found by the title alone.
  EXPECT_EQ(LoadGrpFile("sub\\packed.abm"), Text("packed only"));
  // Folder and extension are dropped to form the title, so a bare name still finds packed.dat.
  EXPECT_EQ(LoadGrpFile("packed"), Text("packed only"));

  EXPECT_EQ(ReadGrpFile("both.bmp"), Text("loose"));
  EXPECT_EQ(ReadGrpFile("member.abm"), Text("member only"));
  // ReadGrpFile does not unpack, so a name present only in packed form reads as empty.
  EXPECT_TRUE(ReadGrpFile("packed.bmp").empty());
}

TEST_F(GrpFileTest, LooseNamesIgnoreCaseAndTakeEitherSeparator) {
  WriteFile("GRP/Sub/Cell.BMP", Text("cell"));
  // Lookup ignores case and accepts a backslash where the file was written with forward slashes.
  EXPECT_EQ(LoadGrpFile("sub\\cell.bmp"), Text("cell"));
  EXPECT_EQ(ReadGrpFile("SUB/CELL.bmp"), Text("cell"));
}

TEST_F(GrpFileTest, MissingEmptyAndDamagedFilesGiveNothing) {
  WriteFile("grp/empty.bmp", Bytes{});
  Bytes damaged = huff::Encode(Text("a picture that is cut short"));
  damaged.resize(damaged.size() / 2);
  Bytes huge = huff::Encode(Text("claims too much"));
  // The first four bytes hold the unpacked size, little-endian, as this loop writes it.
  // kImageBufSize + 1 is one more than the work block holds.
  const uint32_t claimed = uint32_t(kImageBufSize) + 1;
  for (int i = 0; i < 4; ++i) huge[i] = uint8_t(claimed >> (8 * i));
  OpenArchive({{"empty.bmp", Text("member behind an empty loose file")},
               {"cut.dat", damaged},
               {"zero.dat", huff::Encode(Bytes{})},
               {"huge.dat", huge}});
  // An empty loose file is not passed over for the member.
  EXPECT_TRUE(LoadGrpFile("empty.bmp").empty());
  EXPECT_TRUE(ReadGrpFile("empty.bmp").empty());
  // Half the packed bytes: the decoder runs out of bits and returns nothing.
  EXPECT_TRUE(LoadGrpFile("cut.bmp").empty());
  // A packed empty file also gives empty.
  EXPECT_TRUE(LoadGrpFile("zero.bmp").empty());
  // A packed form that claims more than the image work block is damaged:
  // nothing is unpacked past it.
  EXPECT_TRUE(LoadGrpFile("huge.bmp").empty());
  EXPECT_TRUE(LoadGrpFile("nowhere.bmp").empty());
  // An empty name and a null pointer are both treated as missing.
  EXPECT_TRUE(LoadGrpFile("").empty());
  EXPECT_TRUE(LoadGrpFile(nullptr).empty());
}

// No archive is opened here, so only loose files can be found.
TEST_F(GrpFileTest, WithoutArchiveOnlyLooseFilesAreFound) {
  WriteFile("grp/a.bmp", Text("a"));
  EXPECT_EQ(LoadGrpFile("a.bmp"), Text("a"));
  EXPECT_TRUE(LoadGrpFile("b.bmp").empty());
}

// Parent steps with either separator, the path WriteFile returned for a file outside grp/, and a
// wildcard all come back empty from both readers. This holds even though the archive holds a
// packed secret.dat whose title would match.
TEST_F(GrpFileTest, NamesThatLeaveTheFolderAreMissing) {
  const std::string outside = WriteFile("secret.bmp", Text("secret"));
  WriteFile("grp/inner/x.bmp", Text("x"));
  OpenArchive({{"secret.dat", huff::Encode(Text("packed secret"))}});
  for (const std::string& name : {std::string("../secret.bmp"), std::string("..\\secret.bmp"),
                                  std::string("inner/../../secret.bmp"), outside, std::string("*.bmp")}) {
    EXPECT_TRUE(LoadGrpFile(name.c_str()).empty()) << name;
    EXPECT_TRUE(ReadGrpFile(name.c_str()).empty()) << name;
  }
}

}  // namespace
