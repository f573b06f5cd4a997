#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "scenario/script/sjis_chars.h"

namespace {

TEST(SjisText, LeadBytes) {
  struct Case {
    unsigned char byte;
    bool lead;
  };
  const Case cases[] = {{0x80, false}, {0x81, true}, {0x9F, true}, {0xA0, false}, {0xDF, false},
                        {0xE0, true},  {0xEF, true}, {0xF0, false}, {0xFC, false}, {'a', false}};
  for (const Case& c : cases) EXPECT_EQ(IsSjisLeadByte(c.byte), c.lead) << int(c.byte);
}

// A lead byte falling on the last byte of the field is left out with its
// follower; '\' and '[' as followers stay with their lead byte.
TEST(SjisText, CopyCutsBetweenCharacters) {
  struct Case {
    std::string text;
    size_t size;
    std::string copied;
  };
  const std::string a253(253, 'a');
  const std::string a254(254, 'a');
  const std::string a255(255, 'a');
  const Case cases[] = {
      {a253 + "\x95\x5C", 256, a253 + "\x95\x5C"},  // the pair ends on byte 254
      {a254 + "\x95\x5C", 256, a254},                 // a lead byte as byte 254 of 255
      {a255 + "\x95\x5C", 256, a255},
      {a253 + "\x81[" + "xy", 256, a253 + "\x81["},
      {a254 + "\x81\\", 255, std::string(254, 'a')},  // lead byte as the last of a 255 field
      {"\x82\xA0\x82\xA2", 4, "\x82\xA0"},
      {"\x82\xA0", 2, ""},
      {"ab", 1, ""},
      {"abc\x82", 16, "abc"},  // a lead byte at the end of the text is half a character
  };
  for (const Case& c : cases) {
    char buf[300];
    std::memset(buf, 'Z', sizeof buf);
    size_t n = SjisCopy(buf, c.size, c.text.c_str());
    EXPECT_EQ(std::string(buf), c.copied) << c.text.size() << " into " << c.size;
    EXPECT_EQ(n, c.copied.size());
    EXPECT_EQ(buf[c.size], 'Z') << "written past the field";
  }
}

TEST(SjisText, CopyNStopsAtTheGivenLength) {
  char buf[16];
  // The lead byte is the last byte inside the length: its follower lies
  // outside, and the half character is left out.
  EXPECT_EQ(SjisCopyN(buf, sizeof buf, "ab\x82\xA0", 3), 2u);
  EXPECT_STREQ(buf, "ab");
  EXPECT_EQ(SjisFitLength("\x82\xA0\x82\xA0", 3), 2u);
  EXPECT_EQ(SjisCharLen("\x82\xA0"), 2u);
  EXPECT_EQ(SjisCharLen("\x82"), 1u);
  EXPECT_EQ(SjisCharLen(""), 0u);
}

}  // namespace
