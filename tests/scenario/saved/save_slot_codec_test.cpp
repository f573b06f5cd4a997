// The slot file's layout word by word: a file written here from the layout
// reads into the record it describes and is written back byte for byte;
// what the reader could not tell apart is never written; every cut of a
// file is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "scenario/saved/save_slot_codec.h"
#include "scenario/saved/save_slots.h"
#include "scenario/script/var_list.h"
#include "tests/scenario/saved_words.h"
#include "tests/support/headless_fixture.h"

namespace {

constexpr uint32_t Tag(const char* s) {
  uint32_t w = 0;
  for (int i = 0; s[i]; ++i) w |= uint32_t(uint8_t(s[i])) << (8 * i);
  return w;
}

uint32_t I(int32_t v) { return static_cast<uint32_t>(v); }

// The header up to the current text: caption "12", comment, voice, script
// position, line 7, read offset 3, a log line of 4 bytes (2 words) and a
// current text of 3 bytes (1 word), then the 22 words.
SavedWords Header() {
  SavedWords w;
  w.Word(1).Word(0).Word(0).Word(0);
  w.Bytes("12", 16).Bytes("cmt", 8).Bytes("aa0001", 8).Bytes("main", 4).Bytes("START", 8).Bytes("sub", 8);
  w.Word(7).Word(3).Bytes("abcd", 2).Bytes("xyz", 1);
  w.Word(2).Word(1).Bytes("night", 4).Word(1).Bytes("bell", 4).Word(2).Bytes("waves", 4);
  w.Word(0).Word(0).Word(1).Word(0x10).Word(0).Word(0);
  return w;
}

// What a file may vary in: the first window's buttons repeated, with a blank
// record among them; the fourth byte of the second window's darkening colour.
struct Variant {
  int repeats = 1;
  bool blank = false;
  uint8_t fourth = 0;
};

// A whole file with one of everything the layout holds. The first window's
// buttons go in "ANM", where a reader that takes a window's buttons up to
// "SPR" skips them; slots of earlier versions put them after the window.
std::vector<uint8_t> GoldenFile(bool earlier = false, const Variant& v = {}) {
  SavedWords w = Header();
  w.Word(Tag("STK")).Bytes("top", 1);
  w.Bytes("jsb", 1).Bytes("START", 2).Word(3);
  w.Bytes("wh", 1).Word(5);
  w.Bytes("gsb", 1).Bytes("main", 2).Bytes("SEC", 1).Word(9).Bytes("sub", 1);
  w.Word(Tag("VAR")).Bytes("reg", 1).Word('$').Bytes("", 1);
  w.Bytes("n", 1).Word('%').Word(I(-5));
  w.Bytes("f", 1).Word('!').Float(1.5f);
  w.Bytes("q", 1).Word('*');
  w.Bytes("que", 1).Word('%').Word(1).Bytes("que", 1).Word('$').Bytes("two", 1).Bytes("que", 1).Word('!').Float(3);
  w.Word(Tag("DEF")).Bytes("ALL", 1).Word('%').Word(I(-1));
  w.Word(Tag("SEL")).Word(2);
  w.Word(I(-3)).Word(10).Word(100).Word(20).Bytes(Sjis(u8"あ"), 1);
  w.Word(4).Word(40).Word(100).Word(20).Bytes("long choice", 3);
  w.Word(Tag("WND"));
  w.Word(0x0A141E00).Word(32).Word(416).Word(960).Word(170).Word(50);
  w.Word(1).Word(2).Word(3).Word(4).Word(0x01020300).Word(200).Word(40).Word(62);
  w.Word(8).Word(I(-1)).Word(3).Word(38);
  w.Word(Tag("FRM")).Bytes("frame", 4).Word(0).Word(I(-2));
  w.Word(Tag("FP")).Bytes("fp", 4).Word(900).Word(140).Word(3).Word(I(-1));
  w.Word(Tag("PP")).Bytes("pp", 4).Word(0).Word(0).Word(3);
  // A button without tooltip takes its 28 words all the same.
  const auto buttons = [&v](SavedWords& w) {
    for (int i = 0; i < v.repeats; ++i) {
      w.Bytes("bauto", 8).Bytes("automode", 8).Word(884).Word(132).Bytes("", 8).Word(0).Word(0);
      if (v.blank) w.Bytes("", 8).Bytes("", 8).Word(0).Word(0).Bytes("", 8).Word(0).Word(0);
      w.Bytes("bskip", 8).Bytes("startskip", 8).Word(918).Word(132).Bytes("tip", 8).Word(900).Word(100);
    }
  };
  const uint32_t count = static_cast<uint32_t>(v.repeats * (v.blank ? 3 : 2));
  if (earlier) buttons(w.Word(Tag("BTN")));
  w.Word(v.fourth).Word(0).Word(0).Word(100).Word(50).Word(0);
  for (int i = 0; i < 12; ++i) w.Word(0);
  w.Word(Tag("SPR"));
  w.Bytes("night", 4).Word(I(-20)).Word(30).Word(2).Word(1).Word(0).Word(0).Word(0).Word(0);
  w.Bytes("", 4).Word(0).Word(0).Word(0).Word(0).Word(I(-128)).Word(1).Word(2).Word(65535);
  w.Word(Tag("BUF")).Word(0).Word(1).Word(0x00112233).Word(1).Word(I(-1)).Word(1).Word(2).Word(0);
  w.Bytes("", 4).Word(3).Word(I(-2));
  w.Word(Tag("BTN")).Bytes("btn", 4).Word(392).Word(40).Bytes(Sjis(u8"もう一度"), 3).Word(54).Word(12);
  w.Bytes("", 4).Word(0).Word(0).Bytes("", 1).Word(0).Word(0);
  w.Word(Tag("ANM"));
  if (!earlier) buttons(w.Word(0).Word(count));  // window 0 and its buttons
  w.Word(Tag("GG"));
  w.Word(0xFFC04000).Word(312).Word(30).Word(400).Word(12).Word(I(-10)).Word(1).Word(0).Word(100).Word(70);
  return w.Get();
}

TEST(SaveSlotCodecTest, AFileWrittenFromTheLayoutReadsBackAndIsWrittenByteForByte) {
  const std::vector<uint8_t> file = GoldenFile();
  SaveSlotRecord r;
  ASSERT_EQ(ParseSlotImage(file, &r), SlotParse::kParsed);
  EXPECT_EQ(BuildSlotImage(r), file);

  EXPECT_EQ(r.caption, "12");
  EXPECT_EQ(r.voice, "aa0001");
  EXPECT_EQ(r.line, 7);
  EXPECT_EQ(r.logLine, "abcd");
  EXPECT_EQ(r.currentText, "xyz");
  EXPECT_EQ(r.bgmName, "night");
  EXPECT_EQ(r.pending, 0x10u);
  ASSERT_EQ(r.stack.size(), 4u);
  EXPECT_EQ(r.stack[1], (SlotFrame{"jsb", "", "START", "", 3}));
  EXPECT_EQ(r.stack[3], (SlotFrame{"gsb", "main", "SEC", "sub", 9}));
  ASSERT_EQ(r.vars.size(), 4u);
  EXPECT_EQ(r.vars[1].bits, I(-5));
  const SlotValue& q = r.vars[3];
  EXPECT_EQ(q.type, uint32_t{VT_LIST});
  ASSERT_EQ(q.elements.size(), 3u) << "three entries named que are one queue";
  EXPECT_EQ(q.elements[1].text, "two");
  ASSERT_EQ(r.choices.size(), 2u);
  EXPECT_EQ(r.choices[0].x, -3);
  EXPECT_EQ(r.choices[0].text, Sjis(u8"あ"));
  ASSERT_EQ(r.windows.size(), 2u);
  const SlotWindow& w = r.windows[0];
  EXPECT_EQ(std::vector<uint8_t>(w.darken, w.darken + 3), (std::vector<uint8_t>{10, 20, 30}));
  EXPECT_EQ(std::vector<uint8_t>(w.fill, w.fill + 3), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(w.charGap, -1);
  EXPECT_EQ(w.frameY, -2);
  EXPECT_EQ(w.fp.mode, -1);
  EXPECT_TRUE(w.pp.present);
  ASSERT_EQ(w.buttons.size(), 2u);
  EXPECT_EQ(w.buttons[0].command, "automode");
  EXPECT_EQ(w.buttons[0].tooltip, "");
  EXPECT_EQ(w.buttons[1].tipY, 100);
  EXPECT_FALSE(r.windows[1].hasButtons);
  EXPECT_EQ(r.windows[1].w, 100);
  ASSERT_EQ(r.sprites.size(), 2u);
  EXPECT_EQ(r.sprites[0].x, -20);
  EXPECT_EQ(r.sprites[1].layerClass, -128);
  EXPECT_EQ(r.sprites[1].seq, 65535);
  EXPECT_EQ(r.overlays.fillColour, 0x00112233u);
  EXPECT_EQ(r.overlays.cancelValue, -1);
  EXPECT_EQ(r.overlays.scrollY, -2);
  ASSERT_EQ(r.buttons.size(), 2u);
  EXPECT_EQ(r.buttons[0].caption, Sjis(u8"もう一度"));
  ASSERT_EQ(r.gauges.size(), 1u);
  EXPECT_EQ(r.gauges[0].red, 0xFF);
  EXPECT_EQ(r.gauges[0].blue, 0x40);
  EXPECT_EQ(r.gauges[0].tint, -10);
  EXPECT_EQ(r.gauges[0].value, 70);
}

// The buttons of a window followed by another one, as earlier versions wrote
// them, read into the same record, which is written in the layout of now.
// Whole, whatever the buttons hold and the next window starts with: a blank
// record, a colour word whose fourth byte is not 0, buttons enough that
// whole windows could also be read from them.
TEST(SaveSlotCodecTest, ASlotOfTheEarlierLayoutReadsTheSame) {
  const struct {
    const char* what;
    Variant variant;
  } cases[] = {
      {"two buttons", {}},
      {"a blank record", {1, true, 0}},
      {"a fourth colour byte", {1, false, 0x40}},
      {"both", {2, true, 0xFF}},
      {"eighteen buttons", {9, false, 0}},
      {"twenty-seven buttons", {9, true, 0x01}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SaveSlotRecord now, earlier;
    ASSERT_EQ(ParseSlotImage(GoldenFile(false, c.variant), &now), SlotParse::kParsed);
    ASSERT_EQ(ParseSlotImage(GoldenFile(true, c.variant), &earlier), SlotParse::kParsed);
    EXPECT_EQ(earlier.windows[0].buttons.size(), static_cast<size_t>(c.variant.repeats * (c.variant.blank ? 3 : 2)));
    EXPECT_EQ(earlier, now);
    Variant written = c.variant;
    written.fourth = 0;  // not kept
    EXPECT_EQ(BuildSlotImage(earlier), GoldenFile(false, written));
  }
}

// "ANM" holds, for each window before the last that has buttons, its index
// and the count; words that name no such window, or a count beyond the
// file, are passed over as a reader that knows nothing of them does.
TEST(SaveSlotCodecTest, WordsInAnmThatNameNoWindowArePassedOver) {
  const uint32_t kAnmWords[][3] = {
      {0xFFFFFFFFu, 0, 0}, {0xFFFFFFFFu, 1, 0}, {1, 0, 0}, {2, 1, 0}, {0x7FFFFFFF, 0, 7}, {0, 0xFFFFFFFFu, 0},
  };
  const std::vector<uint8_t> file = GoldenFile();
  size_t anm = 0;
  for (size_t i = 0; i + 4 <= file.size() && !anm; i += 4)
    if (file[i] == 'A' && file[i + 1] == 'N' && file[i + 2] == 'M' && file[i + 3] == 0) anm = i + 4;
  ASSERT_NE(anm, 0u);
  size_t gg = anm;
  while (!(file[gg] == 'G' && file[gg + 1] == 'G' && file[gg + 2] == 0 && file[gg + 3] == 0)) gg += 4;
  for (const auto& words : kAnmWords) {
    SCOPED_TRACE(words[0]);
    SavedWords w;
    for (uint32_t word : words) w.Word(word);
    std::vector<uint8_t> image(file.begin(), file.begin() + static_cast<ptrdiff_t>(anm));
    image.insert(image.end(), w.Get().begin(), w.Get().end());
    image.insert(image.end(), file.begin() + static_cast<ptrdiff_t>(gg), file.end());
    SaveSlotRecord r;
    ASSERT_EQ(ParseSlotImage(image, &r), SlotParse::kParsed);
    EXPECT_FALSE(r.windows[0].hasButtons);
    EXPECT_FALSE(r.windows[1].hasButtons);
  }
}

// How each file the slot names numbers its lines goes last in "ANM", where
// a reader that knows nothing of it skips it: "NUM", the count, and each
// file's padded name with 1 (text lines joined) or 0 (apart). No word of it
// reads as "GG": a name that would is left out; one that is no script's is
// too. A record the writer could not have written is passed over whole.
TEST(SaveSlotCodecTest, HowEachFileNumbersItsLinesGoesLastInAnm) {
  const std::vector<uint8_t> golden = GoldenFile();
  SaveSlotRecord r;
  ASSERT_EQ(ParseSlotImage(golden, &r), SlotParse::kParsed);
  EXPECT_TRUE(r.numbering.empty()) << "a slot of an earlier version";
  const auto after = [](const std::vector<uint8_t>& file, uint32_t tag) {
    size_t at = 0;
    while (at + 4 <= file.size() && std::memcmp(&file[at], &tag, 4) != 0) at += 4;
    return at + 4;
  };
  const size_t gg = after(golden, Tag("GG"));
  const std::vector<uint8_t> tail(golden.begin() + static_cast<ptrdiff_t>(gg) - 4, golden.end());

  r.numbering = {{"main", true}, {"abcdeGG", true}, {"abcdGG", false}, {"sixteen_letters_", true}, {"", true},
                 {"MAIN", false}};
  const std::vector<uint8_t> file = BuildSlotImage(r);
  SavedWords expected;
  expected.Word(Tag("NUM")).Word(3).Bytes("main", 2).Word(1).Bytes("abcdeGG", 2).Word(1).Bytes("MAIN", 2).Word(0);
  const std::vector<uint8_t>& words = expected.Get();
  const size_t gauges = file.size() - tail.size();
  ASSERT_GE(gauges, words.size());
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + static_cast<ptrdiff_t>(gauges - words.size()),
                                 file.begin() + static_cast<ptrdiff_t>(gauges)),
            words);
  EXPECT_EQ(after(file, Tag("GG")), gauges + 4) << "the first GG word is the tag";
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + static_cast<ptrdiff_t>(gauges), file.end()), tail);
  SaveSlotRecord back;
  ASSERT_EQ(ParseSlotImage(file, &back), SlotParse::kParsed);
  EXPECT_EQ(back.numbering, (std::vector<SlotFileNumbering>{{"main", true}, {"abcdeGG", true}, {"MAIN", false}}));
  EXPECT_EQ(back.windows, r.windows);

  const size_t num = gauges - words.size();
  const auto changed = [&](size_t word, uint32_t value) {
    std::vector<uint8_t> damaged = file;
    for (int i = 0; i < 4; ++i) damaged[num + 4 * word + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    return damaged;
  };
  const struct {
    const char* what;
    std::vector<uint8_t> file;
  } passed[] = {
      {"a count beyond the file", changed(1, 0x10000)},
      {"a count short of the files", changed(1, 2)},
      {"a joining that is neither", changed(4, 2)},
      {"an empty name", changed(2, 0)},
  };
  for (const auto& c : passed) {
    SCOPED_TRACE(c.what);
    SaveSlotRecord p;
    ASSERT_EQ(ParseSlotImage(c.file, &p), SlotParse::kParsed);
    EXPECT_TRUE(p.numbering.empty());
    EXPECT_FALSE(p.windows[0].hasButtons) << "the section passed over whole";
  }
}

// The buttons of a window before the last go in "ANM", where a word "GG"
// ends the section: a record holding one is none the writer could have put
// there, in "ANM" or in the earlier layout, and is not read as a button.
TEST(SaveSlotCodecTest, ARecordHoldingGgIsNoButtonOfAWindowBeforeTheLast) {
  for (bool earlier : {false, true}) {
    SCOPED_TRACE(earlier);
    std::vector<uint8_t> file = GoldenFile(earlier);
    const std::string command = "automode";
    const auto at = std::search(file.begin(), file.end(), command.begin(), command.end());
    ASSERT_NE(at, file.end());
    std::fill(at, at + static_cast<ptrdiff_t>(command.size()), 0);
    *at = 'G';
    *(at + 1) = 'G';
    SaveSlotRecord r;
    EXPECT_EQ(ParseSlotImage(file, &r), SlotParse::kDamaged);
  }
}

// A text that fits its field is written as it was read, a lone lead byte at
// its end too; a longer one is cut between characters.
TEST(SaveSlotCodecTest, FieldsEndingInALoneLeadByteAreWrittenAsRead) {
  SaveSlotRecord r;
  ASSERT_EQ(ParseSlotImage(GoldenFile(), &r), SlotParse::kParsed);
  for (std::string* text : {&r.caption, &r.comment, &r.voice, &r.file, &r.section, &r.subLabel, &r.bgmName,
                            &r.seName, &r.envName, &r.windows[0].frame, &r.windows[0].fp.name,
                            &r.windows[0].pp.name, &r.windows[0].buttons[0].image,
                            &r.windows[0].buttons[0].command, &r.windows[0].buttons[1].tooltip, &r.sprites[0].name,
                            &r.overlays.filterName, &r.buttons[0].name})
    *text += "\x81";
  r.file = std::string(14, 'f') + "\x9f";  // fills the field
  const std::vector<uint8_t> image = BuildSlotImage(r);
  SaveSlotRecord back;
  ASSERT_EQ(ParseSlotImage(image, &back), SlotParse::kParsed);
  EXPECT_EQ(back, r);
  EXPECT_EQ(BuildSlotImage(back), image);

  r.file = std::string(14, 'f') + Sjis(u8"あ");  // a character across the field's last byte
  r.caption = std::string(63, 'c') + "\x81";  // one byte too long
  ASSERT_EQ(ParseSlotImage(BuildSlotImage(r), &back), SlotParse::kParsed);
  EXPECT_EQ(back.file, std::string(14, 'f'));
  EXPECT_EQ(back.caption, std::string(63, 'c'));
}

// Only the last window's buttons follow it, up to "SPR", where a blank
// record is a button whose picture did not load.
TEST(SaveSlotCodecTest, TheLastWindowsButtonsRunUpToTheSpritesBlankOnesIncluded) {
  SaveSlotRecord r;
  ASSERT_EQ(ParseSlotImage(GoldenFile(), &r), SlotParse::kParsed);
  SlotWindow& last = r.windows.back();
  last.hasButtons = true;
  last.buttons = {{"", "", "", 0, 0, 0, 0}, {"", "skip", "", 5, 6, 0, 0}, {"b", "log", "tip", 7, 8, 9, 10}};
  const std::vector<uint8_t> image = BuildSlotImage(r);
  // The words from the window section to the sprites: one "BTN", followed by
  // whole button records only.
  std::vector<size_t> tags;
  size_t spr = 0;
  for (size_t at = 0; at + 4 <= image.size() && !spr; at += 4) {
    const uint32_t word = uint32_t{image[at]} | uint32_t{image[at + 1]} << 8 | uint32_t{image[at + 2]} << 16 |
                          uint32_t{image[at + 3]} << 24;
    if (word == Tag("BTN")) tags.push_back(at);
    if (word == Tag("SPR")) spr = at;
  }
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(spr - tags[0] - 4, 3u * 28 * 4);
  SaveSlotRecord back;
  ASSERT_EQ(ParseSlotImage(image, &back), SlotParse::kParsed);
  EXPECT_EQ(back, r);
}

// Words keep what their field holds: an i16 reads its low 16 bits, an i8 or
// u8 its low byte, and the fourth byte of a colour is not kept.
TEST(SaveSlotCodecTest, NarrowFieldsReadTheirLowBits) {
  std::vector<uint8_t> file = GoldenFile();
  SaveSlotRecord r;
  ASSERT_EQ(ParseSlotImage(file, &r), SlotParse::kParsed);
  const SlotWindow before = r.windows[0];
  // The first window's record: after "WND" come the colour word (its fourth
  // byte stored first) and x.
  size_t wnd = 0;
  for (size_t i = 0; i + 4 <= file.size() && !wnd; i += 4)
    if (file[i] == 'W' && file[i + 1] == 'N' && file[i + 2] == 'D' && file[i + 3] == 0) wnd = i + 4;
  ASSERT_NE(wnd, 0u);
  file[wnd] = 0x77;
  file[wnd + 6] = file[wnd + 7] = 0x12;
  ASSERT_EQ(ParseSlotImage(file, &r), SlotParse::kParsed);
  EXPECT_EQ(r.windows[0], before);
}

TEST(SaveSlotCodecTest, OnlyWhatTheReaderTellsApartIsWritten) {
  SaveSlotRecord r;
  auto value = [](const char* name, uint32_t type, uint32_t bits = 0) {
    SlotValue v;
    v.name = name;
    v.type = type;
    v.bits = bits;
    return v;
  };
  SlotValue emptyQueue = value("e", VT_LIST);
  SlotValue queue = value("qq", VT_LIST);
  queue.elements = {value("que", VT_INT, 1), value("que", VT_INT, 2)};
  r.vars = {value("reg", VT_STRING), emptyQueue, value("x", VT_INT, 4), queue, value("que", VT_INT, 9),
            value("DEF", VT_INT, 3), value("DEFx", VT_INT, 5)};
  r.consts = {value("SEL", VT_INT, 1), value("ALL", VT_INT, I(-1))};
  SlotWindow withButtons;
  withButtons.hasButtons = true;
  withButtons.buttons = {{"", "quicksave", "", 1, 2, 0, 0}, {"b", "quickload", "", 3, 4, 0, 0},
                         {"GG", "gg", "", 5, 6, 0, 0}, {"SPR", "spr", "", 7, 8, 0, 0}};
  r.windows = {withButtons, withButtons};
  SlotSprite tagged;
  tagged.name = "BUF";
  tagged.x = 5;
  r.sprites = {tagged};
  SlotWaitButton waitTagged;
  waitTagged.name = "ANM";
  r.buttons = {waitTagged};

  r.stack = {{"top", "", "", "", 0}, {"VAR", "", "", "", 0}};

  std::vector<std::string> leftOut;
  SaveSlotRecord back;
  ASSERT_EQ(ParseSlotImage(BuildSlotImage(r, &leftOut), &back), SlotParse::kParsed);
  // Named for the author, in the order of the file.
  EXPECT_EQ(leftOut, (std::vector<std::string>{"VAR", "DEF", "SEL", "SPR", "BUF", "ANM", "GG"}));
  SaveSlotRecord expected = r;
  expected.stack.pop_back();  // "VAR" would end the stack
  expected.vars.erase(expected.vars.begin() + 5);  // "DEF" would end the variables
  expected.consts.erase(expected.consts.begin());  // "SEL" would end the constants
  // In "ANM" a word "GG" would end the section; after the last window a
  // picture named "SPR" would end its buttons.
  expected.windows[0].buttons.erase(expected.windows[0].buttons.begin() + 2);
  expected.windows[1].buttons.pop_back();
  expected.sprites[0].name.clear();
  expected.buttons[0].name.clear();
  EXPECT_EQ(back.vars, expected.vars);
  EXPECT_EQ(back.consts, expected.consts);
  EXPECT_EQ(back.windows, expected.windows);
  EXPECT_EQ(back.sprites, expected.sprites);
  EXPECT_EQ(back.buttons, expected.buttons);
  EXPECT_EQ(back, expected);
}

// A saved file of the old layout may hold an emptied queue as the entry
// alone, without elements: the entry after it is then read as the queue's
// first element.
TEST(SaveSlotCodecTest, AnEmptyQueueOfTheOldLayoutTakesTheNextEntry) {
  SavedWords w = Header();
  w.Word(Tag("STK")).Word(Tag("VAR")).Bytes("q", 1).Word('*').Bytes("x", 1).Word('%').Word(4).Bytes("y", 1).Word('%');
  w.Word(5).Word(Tag("DEF")).Word(Tag("SEL")).Word(0).Word(Tag("WND")).Word(Tag("SPR")).Word(Tag("BUF"));
  for (int i = 0; i < 14; ++i) w.Word(0);
  w.Word(Tag("BTN")).Word(Tag("ANM")).Word(Tag("GG"));
  SaveSlotRecord r;
  ASSERT_EQ(ParseSlotImage(w.Get(), &r), SlotParse::kParsed);
  ASSERT_EQ(r.vars.size(), 2u);
  ASSERT_EQ(r.vars[0].elements.size(), 1u);
  EXPECT_EQ(r.vars[0].elements[0].name, "x");
  EXPECT_EQ(r.vars[1].name, "y");
}

// Every cut of a file is refused, except one that ends between two gauges
// and one that leaves nothing; so is one of odd length, an unterminated field
// and more than 15 choices. A file whose first word is not 1 is an empty slot.
TEST(SaveSlotCodecTest, CutOrDamagedFilesAreRefused) {
  const std::vector<uint8_t> file = GoldenFile();
  const size_t gauges = file.size() - 40;
  SaveSlotRecord r;
  for (size_t cut = 0; cut < file.size(); cut += 4) {
    const std::vector<uint8_t> part(file.begin(), file.begin() + static_cast<ptrdiff_t>(cut));
    const SlotParse got = ParseSlotImage(part, &r);
    const SlotParse expected = cut == 0 ? SlotParse::kNotInUse : cut == gauges ? SlotParse::kParsed : SlotParse::kDamaged;
    EXPECT_EQ(got, expected) << "cut at " << cut;
  }
  std::vector<uint8_t> odd = file;
  odd.push_back(0);
  EXPECT_EQ(ParseSlotImage(odd, &r), SlotParse::kDamaged);

  std::vector<uint8_t> empty = file;
  empty[0] = 0;
  EXPECT_EQ(ParseSlotImage(empty, &r), SlotParse::kNotInUse);

  std::vector<uint8_t> caption = file;
  std::fill(caption.begin() + 16, caption.begin() + 80, 'a');
  EXPECT_EQ(ParseSlotImage(caption, &r), SlotParse::kDamaged);

  SaveSlotRecord many;
  ASSERT_EQ(ParseSlotImage(file, &many), SlotParse::kParsed);
  many.choices.resize(16);
  EXPECT_EQ(ParseSlotImage(BuildSlotImage(many), &r), SlotParse::kDamaged);
  many.choices.resize(15);
  EXPECT_EQ(ParseSlotImage(BuildSlotImage(many), &r), SlotParse::kParsed);
}

// A file too short for its first word, or whose first word is not 1, is an
// empty slot whatever its length.
TEST(SaveSlotCodecTest, AFileWithoutTheMarkOfASlotInUseIsAnEmptySlot) {
  const std::vector<uint8_t> files[] = {{}, {1}, {1, 0, 0}, {0, 0, 0, 0, 0}, {2, 0, 0, 0, 1, 2}};
  for (const std::vector<uint8_t>& file : files) {
    SCOPED_TRACE(file.size());
    SaveSlotRecord r;
    EXPECT_EQ(ParseSlotImage(file, &r), SlotParse::kNotInUse);
    EXPECT_FALSE(SlotHeaderInUse(file.data(), file.size()));
  }
  const std::vector<uint8_t> inUse = {1, 0, 0, 0};
  EXPECT_TRUE(SlotHeaderInUse(inUse.data(), inUse.size()));
}

TEST(SaveSlotCodecTest, SlotFilesAreNamedByTheirIndex) {
  const struct {
    int slot;
    const char* file;
    const char* thumbnail;
  } cases[] = {
      {0, "file01.dat", "file01c.dat"},     {8, "file09.dat", "file09c.dat"},
      {98, "file99.dat", "file99c.dat"},    {99, "file00.dat", "file00c.dat"},
      {100, "file101.dat", "file101c.dat"}, {101, "", ""},
      {-1, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SlotFileName(c.slot, false), c.file) << c.slot;
    EXPECT_EQ(SlotFileName(c.slot, true), c.thumbnail) << c.slot;
  }
}

}  // namespace
