/*
 * Converts a save slot record to and from its word-aligned image. BuildSlotImage writes a fixed
 * header, then sections each opened by a tag word: stack, variables, constants, choices, windows,
 * sprites, overlays, wait buttons, an empty animation section and gauges. ParseSlotImage reads
 * them back in the same order. Most sections carry no length; the reader finds their end by seeing
 * the next tag, so the writer drops or blanks entries whose first word would read as that tag.
 * SlotReader latches its first failure, after which every read gives zero or empty, and damage is
 * reported once at the end.
 */
#include "scenario/save_slot_codec.h"

#include <cstring>
#include <string>

#include "scenario/saved_file.h"
#include "scenario/sjis_text.h"
#include "scenario/var_list.h"

namespace {

// Packs three letters into the low bytes, first letter lowest, fourth byte zero; the array size
// counts the literal's terminator.
constexpr uint32_t Tag(const char (&letters)[4]) {
  return uint32_t(uint8_t(letters[0])) | uint32_t(uint8_t(letters[1])) << 8 | uint32_t(uint8_t(letters[2])) << 16;
}
// Two-letter tags leave the upper two bytes zero.
constexpr uint32_t Tag(const char (&letters)[3]) { return uint32_t(uint8_t(letters[0])) | uint32_t(uint8_t(letters[1])) << 8; }

constexpr uint32_t kTagStk = Tag("STK"), kTagVar = Tag("VAR"), kTagDef = Tag("DEF"), kTagSel = Tag("SEL"),
                   kTagWnd = Tag("WND"), kTagFrm = Tag("FRM"), kTagFp = Tag("FP"), kTagPp = Tag("PP"),
                   kTagBtn = Tag("BTN"), kTagSpr = Tag("SPR"), kTagBuf = Tag("BUF"), kTagAnm = Tag("ANM"),
                   kTagGg = Tag("GG");

// Zero words after the in-use mark; the reader skips them unread.
constexpr size_t kHeaderZeroWords = 3;
// One gauge: its colour word and nine numbers; the gauge section must be a whole multiple of this.
constexpr size_t kGaugeWords = 10;
// One below the field sizes, leaving room for the terminator.
constexpr size_t kNameMax = kVarNameSize - 1;
constexpr size_t kLabelMax = kSlotLabelField - 1;
constexpr size_t kFileMax = kSlotFileField - 1;
// Caps on the texts of choices and wait-button captions when they are read back.
constexpr size_t kChoiceTextMax = 255;
constexpr size_t kCaptionTextMax = 255;

// A name whose first word would read as `tag`: at the start of an entry the
// reader takes it for the end of the section.
bool ReadsAsTag(const std::string& name, uint32_t tag) {
  if (name.size() >= 4) return false;  // four letters fill the word: no tag does
  uint32_t word = 0;
  // Example: "VAR" packs to the same word as kTagVar and matches; "VA" does not, since its third
  // byte is 0 where the tag has 'R'.
  for (size_t i = 0; i < name.size(); ++i) word |= uint32_t(uint8_t(name[i])) << (8 * i);
  return word == tag;
}

// Only these types may be list elements; any other type in the element run ends it.
bool IsElementType(uint32_t type) { return type == VT_INT || type == VT_FLOAT || type == VT_STRING; }

// ---- writing ----

class SlotWriter {
 public:
  void Word(uint32_t value) { m_Out.Word(value); }
  void Int(int32_t value) { m_Out.Word(static_cast<uint32_t>(value)); }
  void Padded(const std::string& text) { m_Out.Padded(text.c_str()); }
  // A fixed field of `size` bytes: the text, cut between characters, and at
  // least one terminator.
  void Field(const std::string& text, size_t size) {
    // Example: size 32 with a 40-byte text keeps at most 31 bytes, cut before a two-byte character
    // that would not fit. The field still takes size / 4 words.
    const size_t n = SjisFitLength(text.c_str(), text.size(), size - 1);
    m_Out.Bytes(reinterpret_cast<const uint8_t*>(text.data()), n, size / 4);
  }
  // B0 B1 B2 and a zero fourth byte, the first byte highest.
  void Colour(const uint8_t (&bytes)[3]) { Word(uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8); }
  const std::vector<uint8_t>& Image() const { return m_Out.Image(); }

 private:
  WordWriter m_Out;
};

// A name and a type word, then data only for int and float (their raw bits) and for string; a list
// carries none, and its elements follow as separate entries.
void WriteValue(SlotWriter& out, const SlotValue& v) {
  out.Padded(v.name);
  out.Word(v.type);
  switch (v.type) {
    case VT_INT:
    case VT_FLOAT: out.Word(v.bits); break;
    case VT_STRING: out.Padded(v.text); break;
    default: break;
  }
}

// Only what the reader tells apart is written: an entry named like the tag
// that ends the list is left out. The entries after a '*' entry are read as
// its elements while they bear its first element's name, so an element of no
// type, which the reader drops, ends the elements where the next entry would
// be taken for one: always without elements, else when the next entry bears
// that name.
void WriteList(SlotWriter& out, const std::vector<SlotValue>& list, uint32_t end) {
  // Filtered first, so the look-ahead at entries[i + 1] sees the entry that will really follow.
  std::vector<const SlotValue*> entries;
  for (const SlotValue& v : list)
    if (!ReadsAsTag(v.name, end)) entries.push_back(&v);
  for (size_t i = 0; i < entries.size(); ++i) {
    const SlotValue& v = *entries[i];
    WriteValue(out, v);
    if (v.type != VT_LIST) continue;
    const SlotValue* first = nullptr;
    for (const SlotValue& e : v.elements) {
      // Each skipped kind would end the run on reading: another type is dropped, a tag-like name
      // stops the list, and a different name ends the elements. Writing them would misplace
      // everything after them.
      if (!IsElementType(e.type) || ReadsAsTag(e.name, end) || (first && e.name != first->name)) continue;
      WriteValue(out, e);
      if (!first) first = &e;
    }
    // Example: list "a" with elements named "x", followed by a variable named "x": without the
    // terminator the reader would take that variable as one more element. The terminator has the
    // default type, so the reader drops it after its name matches.
    if (!first || (i + 1 < entries.size() && entries[i + 1]->name == first->name)) {
      SlotValue end;
      if (first) end.name = first->name;
      WriteValue(out, end);
    }
  }
}

// Only "jsb", "gsb" and "wh" frames carry data after their name; any other frame is its name
// alone, and ReadFrame takes the same branches.
void WriteFrame(SlotWriter& out, const SlotFrame& f) {
  out.Padded(f.name);
  if (f.name == "jsb") {
    out.Padded(f.section);
    out.Int(f.line);
  } else if (f.name == "gsb") {
    out.Padded(f.file);
    out.Padded(f.section);
    out.Int(f.line);
    out.Padded(f.subLabel);
  } else if (f.name == "wh") {
    out.Int(f.line);
  }
}

// Each field is widened to a whole word; ReadWindow narrows them back in the same order.
void WriteWindow(SlotWriter& out, const SlotWindow& w) {
  out.Colour(w.darken);
  for (int16_t v : {w.x, w.y, w.w, w.h}) out.Int(v);
  out.Int(w.darkenPercent);
  for (int16_t v : {w.innerX, w.innerY, w.innerW, w.innerH}) out.Int(v);
  out.Colour(w.fill);
  out.Int(w.opacity);
  out.Int(w.originX);
  out.Int(w.originY);
  for (int8_t v : {w.lineGap, w.charGap, w.linesPerPage, w.charsPerLine}) out.Int(v);
  // Optional parts are marked by their tags, in the order FRM, FP, PP, BTN that ReadWindow checks.
  if (w.hasFrame) {
    out.Word(kTagFrm);
    out.Field(w.frame, kSlotNameField);
    out.Int(w.frameX);
    out.Int(w.frameY);
  }
  if (w.fp.present) {
    out.Word(kTagFp);
    out.Field(w.fp.name, kSlotNameField);
    for (int32_t v : {w.fp.x, w.fp.y, w.fp.lastCel, w.fp.mode}) out.Int(v);
  }
  if (w.pp.present) {
    out.Word(kTagPp);
    out.Field(w.pp.name, kSlotNameField);
    for (int32_t v : {w.pp.x, w.pp.y, w.pp.lastCel}) out.Int(v);
  }
  if (!w.hasButtons) return;
  out.Word(kTagBtn);
  // Buttons carry no count: the reader stops at SPR or at a word whose first byte is 0, so a
  // picture named like SPR is left out as well.
  for (const SlotWindowButton& b : w.buttons) {
    // A button without a picture would read as the next window.
    if (b.image.empty() || ReadsAsTag(b.image, kTagSpr)) continue;
    out.Field(b.image, kSlotButtonTextField);
    out.Field(b.command, kSlotButtonTextField);
    out.Int(b.x);
    out.Int(b.y);
    out.Field(b.tooltip, kSlotButtonTextField);
    out.Int(b.tipX);
    out.Int(b.tipY);
  }
}

// ---- reading ----

class SlotReader {
 public:
  explicit SlotReader(const std::vector<uint8_t>& image) : m_In(image) {}

  bool ok() const { return m_bOk; }
  bool AtEnd() const { return m_In.AtEnd(); }
  size_t BytesLeft() const { return m_In.BytesLeft(); }
  // Sets the latch that makes every later read give zero or empty; nothing clears it.
  bool Fail() { return m_bOk = false; }

  // After a failure nothing is read and 0 is returned.
  uint32_t Word() {
    uint32_t value = 0;
    if (m_bOk && !m_In.Word(&value)) Fail();
    return value;
  }
  int32_t Int() { return static_cast<int32_t>(Word()); }
  // The narrow readers take a whole word and keep its low bits, one word per field as the writer
  // lays them out.
  int16_t I16() { return static_cast<int16_t>(Word()); }
  int8_t I8() { return static_cast<int8_t>(Word()); }
  uint8_t U8() { return static_cast<uint8_t>(Word()); }
  uint16_t U16() { return static_cast<uint16_t>(Word()); }
  // The inverse of SlotWriter::Colour: word 0x11223300 gives bytes 0x11, 0x22, 0x33.
  void Colour(uint8_t (&bytes)[3]) {
    const uint32_t word = Word();
    for (int i = 0; i < 3; ++i) bytes[i] = static_cast<uint8_t>(word >> (24 - 8 * i));
  }
  std::string Padded(size_t max) {
    std::string text;
    if (m_bOk && !m_In.Padded(&text, max)) Fail();
    return text;
  }
  // A fixed field must hold its terminator.
  std::string Field(size_t size) {
    // The whole field must be in the image before memchr scans it, so the scan stays inside.
    if (!m_bOk || m_In.BytesLeft() < size) {
      Fail();
      return {};
    }
    const uint8_t* bytes = m_In.Here();
    const auto* end = static_cast<const uint8_t*>(std::memchr(bytes, 0, size));
    if (!end) {
      Fail();
      return {};
    }
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(end - bytes));
    // Moves past the whole field, size / 4 words, however short the text.
    m_In.Skip(size / 4);
    return text;
  }
  void Skip(size_t words) {
    if (m_bOk && !m_In.Skip(words)) Fail();
  }
  // Looks without moving; false after a failure or when no word can be peeked, which stops the
  // section loops.
  bool NextIs(uint32_t tag) const {
    uint32_t word;
    return m_bOk && m_In.Peek(&word) && word == tag;
  }
  // A missing tag fails, and the Skip after it then does nothing.
  void Expect(uint32_t tag) {
    if (!NextIs(tag)) Fail();
    Skip(1);
  }
  // The padded name at the position, without moving.
  bool PeekName(std::string* name) const {
    // A copy is advanced, so the real position stays put.
    WordReader copy = m_In;
    return m_bOk && copy.Padded(name, kNameMax);
  }
  // The first byte of the next word is 0: a window record, never a
  // button's picture name.
  bool NextStartsEmpty() const { return m_bOk && !m_In.AtEnd() && *m_In.Here() == 0; }

 private:
  WordReader m_In;
  bool m_bOk = true;
};

SlotValue ReadValue(SlotReader& in) {
  SlotValue v;
  v.name = in.Padded(kNameMax);
  v.type = in.Word();
  switch (v.type) {
    case VT_INT:
    case VT_FLOAT: v.bits = in.Word(); break;
    // A string is bounded only by what is left of the image.
    case VT_STRING: v.text = in.Padded(in.BytesLeft()); break;
    default: break;
  }
  return v;
}

// Entries up to `end`. The entries after a '*' entry are its elements while
// they bear the name of the first of them; an element of another type ends
// them and is dropped.
std::vector<SlotValue> ReadList(SlotReader& in, uint32_t end) {
  std::vector<SlotValue> list;
  // Stops before the end tag; the caller consumes it with Expect.
  while (in.ok() && !in.NextIs(end)) {
    SlotValue v = ReadValue(in);
    if (v.type == VT_LIST) {
      std::string first, name;
      while (in.ok() && !in.NextIs(end)) {
        // After the first element, an entry with another name, or one whose name cannot be read,
        // belongs to the outer list and stays unread.
        if (!v.elements.empty() && (!in.PeekName(&name) || name != first)) break;
        SlotValue e = ReadValue(in);
        // The entry is already consumed, so a WriteList terminator or any entry that is not an
        // element is dropped here.
        if (!IsElementType(e.type)) break;
        if (v.elements.empty()) first = e.name;
        v.elements.push_back(std::move(e));
      }
    }
    list.push_back(std::move(v));
  }
  return list;
}

SlotFrame ReadFrame(SlotReader& in) {
  SlotFrame f;
  f.name = in.Padded(kNameMax);
  if (f.name == "jsb") {
    f.section = in.Padded(kLabelMax);
    f.line = in.Int();
  } else if (f.name == "gsb") {
    f.file = in.Padded(kFileMax);
    f.section = in.Padded(kLabelMax);
    f.line = in.Int();
    f.subLabel = in.Padded(kLabelMax);
  } else if (f.name == "wh") {
    f.line = in.Int();
  }
  return f;
}

SlotWindow ReadWindow(SlotReader& in) {
  SlotWindow w;
  in.Colour(w.darken);
  w.x = in.I16();
  w.y = in.I16();
  w.w = in.I16();
  w.h = in.I16();
  w.darkenPercent = in.I8();
  w.innerX = in.I16();
  w.innerY = in.I16();
  w.innerW = in.I16();
  w.innerH = in.I16();
  in.Colour(w.fill);
  w.opacity = in.U8();
  w.originX = in.I16();
  w.originY = in.I16();
  w.lineGap = in.I8();
  w.charGap = in.I8();
  w.linesPerPage = in.I8();
  w.charsPerLine = in.I8();
  // Each optional part is read only when its tag comes next, checked in the writer's order.
  if (in.NextIs(kTagFrm)) {
    in.Skip(1);
    w.hasFrame = true;
    w.frame = in.Field(kSlotNameField);
    w.frameX = in.Int();
    w.frameY = in.Int();
  }
  if (in.NextIs(kTagFp)) {
    in.Skip(1);
    w.fp.present = true;
    w.fp.name = in.Field(kSlotNameField);
    w.fp.x = in.Int();
    w.fp.y = in.Int();
    w.fp.lastCel = in.Int();
    w.fp.mode = in.Int();
  }
  if (in.NextIs(kTagPp)) {
    in.Skip(1);
    w.pp.present = true;
    w.pp.name = in.Field(kSlotNameField);
    w.pp.x = in.Int();
    w.pp.y = in.Int();
    w.pp.lastCel = in.Int();
  }
  if (!in.NextIs(kTagBtn)) return w;
  in.Skip(1);
  w.hasButtons = true;
  // The buttons run up to the sprites or to the next window, whose first
  // word has a zero first byte where a button names its picture.
  while (in.ok() && !in.NextIs(kTagSpr) && !in.NextStartsEmpty()) {
    SlotWindowButton b;
    b.image = in.Field(kSlotButtonTextField);
    b.command = in.Field(kSlotButtonTextField);
    b.x = in.Int();
    b.y = in.Int();
    b.tooltip = in.Field(kSlotButtonTextField);
    b.tipX = in.Int();
    b.tipY = in.Int();
    w.buttons.push_back(std::move(b));
  }
  return w;
}

// The name field and then eight words, in the order BuildSlotImage writes them.
SlotSprite ReadSprite(SlotReader& in) {
  SlotSprite s;
  s.name = in.Field(kSlotNameField);
  s.x = in.I16();
  s.y = in.I16();
  s.lastCel = in.I8();
  s.cel = in.I8();
  s.layerClass = in.I8();
  s.blend = in.U8();
  s.anchor = in.U8();
  s.seq = in.U16();
  return s;
}

// Ten words, as kGaugeWords counts: the colour word, then nine numbers.
SlotGauge ReadGauge(SlotReader& in) {
  SlotGauge g;
  uint8_t colour[3];
  in.Colour(colour);
  g.red = colour[0];
  g.green = colour[1];
  g.blue = colour[2];
  g.x = in.I16();
  g.y = in.I16();
  g.w = in.I16();
  g.h = in.I16();
  g.tint = in.I8();
  g.shown = in.I8();
  g.direction = in.I16();
  g.max = in.I16();
  g.value = in.I16();
  return g;
}

}  // namespace

std::vector<uint8_t> BuildSlotImage(const SaveSlotRecord& r) {
  SlotWriter out;
  // Any other first word makes the parse report the slot as not in use.
  out.Word(kSlotInUse);
  for (size_t i = 0; i < kHeaderZeroWords; ++i) out.Word(0);
  out.Field(r.caption, kSlotCaptionField);
  out.Field(r.comment, kSlotCommentField);
  out.Field(r.voice, kSlotVoiceField);
  out.Field(r.file, kSlotFileField);
  out.Field(r.section, kSlotLabelField);
  out.Field(r.subLabel, kSlotLabelField);
  out.Int(r.line);
  out.Int(r.readOffset);
  // Texts of variable length, read back bounded only by the bytes left.
  out.Padded(r.logLine);
  out.Padded(r.currentText);
  out.Int(r.bgmMode);
  out.Int(r.bgmKeep);
  out.Field(r.bgmName, kSlotNameField);
  out.Int(r.seMode);
  out.Field(r.seName, kSlotNameField);
  out.Int(r.envMode);
  out.Field(r.envName, kSlotNameField);
  out.Int(r.monoMode);
  out.Int(r.curMsgWnd);
  out.Int(r.textMode);
  out.Word(r.pending);
  out.Word(r.reserved);
  out.Int(r.noPromptEnd);

  // Frames run up to the VAR tag, so a frame named like it is left out.
  out.Word(kTagStk);
  for (const SlotFrame& f : r.stack)
    if (!ReadsAsTag(f.name, kTagVar)) WriteFrame(out, f);
  out.Word(kTagVar);
  // Variables end at DEF and constants at SEL, the tags written right after them.
  WriteList(out, r.vars, kTagDef);
  out.Word(kTagDef);
  WriteList(out, r.consts, kTagSel);

  out.Word(kTagSel);
  // Only choices carry a count; the reader fails on a count below 0 or above kSlotChoiceMax.
  out.Int(static_cast<int32_t>(r.choices.size()));
  for (const SlotChoice& c : r.choices) {
    for (int16_t v : {c.x, c.y, c.w, c.h}) out.Int(v);
    out.Padded(c.text);
  }
  out.Word(kTagWnd);
  for (const SlotWindow& w : r.windows) WriteWindow(out, w);

  out.Word(kTagSpr);
  for (const SlotSprite& s : r.sprites) {
    // A picture named like the next tag is written as an unused entry.
    out.Field(ReadsAsTag(s.name, kTagBuf) ? std::string() : s.name, kSlotNameField);
    // Sprite numbers are widened to words; ReadSprite narrows them with the matching casts.
    for (int32_t v : {int32_t{s.x}, int32_t{s.y}, int32_t{s.lastCel}, int32_t{s.cel}, int32_t{s.layerClass},
                      int32_t{s.blend}, int32_t{s.anchor}, int32_t{s.seq}})
      out.Int(v);
  }
  const SlotOverlays& o = r.overlays;
  out.Word(kTagBuf);
  // The overlays have a fixed layout, so the reader takes them without looking ahead.
  for (int32_t v : {o.rasterPhase, o.rasterKind, static_cast<int32_t>(o.fillColour), o.readColour, o.cancelValue,
                    o.fallState, o.fallKind, o.filterState})
    out.Int(v);
  out.Field(o.filterName, kSlotNameField);
  out.Int(o.scrollX);
  out.Int(o.scrollY);

  out.Word(kTagBtn);
  for (const SlotWaitButton& b : r.buttons) {
    // A wait button whose name would read as ANM, the next tag, is written with an empty name,
    // keeping its entry.
    out.Field(ReadsAsTag(b.name, kTagAnm) ? std::string() : b.name, kSlotNameField);
    out.Int(b.x);
    out.Int(b.y);
    out.Padded(b.caption);
    out.Int(b.captionDx);
    out.Int(b.captionDy);
  }
  // The animation section is always empty here; the reader skips any words up to GG.
  out.Word(kTagAnm);
  out.Word(kTagGg);
  // Gauges run to the end of the image, kGaugeWords words each.
  for (const SlotGauge& g : r.gauges) {
    const uint8_t colour[3] = {g.red, g.green, g.blue};
    out.Colour(colour);
    for (int32_t v : {int32_t{g.x}, int32_t{g.y}, int32_t{g.w}, int32_t{g.h}, int32_t{g.tint}, int32_t{g.shown},
                      int32_t{g.direction}, int32_t{g.max}, int32_t{g.value}})
      out.Int(v);
  }
  return out.Image();
}

// The record is cleared first, so on kDamaged it holds what was read before the failure, with the
// rest zero, empty or default.
SlotParse ParseSlotImage(const std::vector<uint8_t>& image, SaveSlotRecord* record) {
  *record = SaveSlotRecord{};
  // Only whole words: an image of fewer than 4 bytes, or of a length not a multiple of 4, is
  // damaged before any read.
  if (image.size() < 4 || image.size() % 4 != 0) return SlotParse::kDamaged;
  SlotReader in(image);
  SaveSlotRecord& r = *record;
  // An unused slot is a result of its own, not damage.
  if (in.Word() != kSlotInUse) return SlotParse::kNotInUse;
  in.Skip(kHeaderZeroWords);
  r.caption = in.Field(kSlotCaptionField);
  r.comment = in.Field(kSlotCommentField);
  r.voice = in.Field(kSlotVoiceField);
  r.file = in.Field(kSlotFileField);
  r.section = in.Field(kSlotLabelField);
  r.subLabel = in.Field(kSlotLabelField);
  r.line = in.Int();
  r.readOffset = in.Int();
  // Both texts are bounded only by the bytes left.
  r.logLine = in.Padded(in.BytesLeft());
  r.currentText = in.Padded(in.BytesLeft());
  r.bgmMode = in.Int();
  r.bgmKeep = in.Int();
  r.bgmName = in.Field(kSlotNameField);
  r.seMode = in.Int();
  r.seName = in.Field(kSlotNameField);
  r.envMode = in.Int();
  r.envName = in.Field(kSlotNameField);
  r.monoMode = in.Int();
  r.curMsgWnd = in.Int();
  r.textMode = in.Int();
  r.pending = in.Word();
  r.reserved = in.Word();
  r.noPromptEnd = in.Int();

  // Each section must open with its tag; a missing tag latches failure, and everything after reads
  // as empty.
  in.Expect(kTagStk);
  while (in.ok() && !in.NextIs(kTagVar)) r.stack.push_back(ReadFrame(in));
  in.Expect(kTagVar);
  r.vars = ReadList(in, kTagDef);
  in.Expect(kTagDef);
  r.consts = ReadList(in, kTagSel);

  in.Expect(kTagSel);
  const int32_t choices = in.Int();
  // The count is checked before the loop uses it.
  if (choices < 0 || choices > kSlotChoiceMax) in.Fail();
  for (int32_t i = 0; in.ok() && i < choices; ++i) {
    SlotChoice c;
    c.x = in.I16();
    c.y = in.I16();
    c.w = in.I16();
    c.h = in.I16();
    c.text = in.Padded(kChoiceTextMax);
    r.choices.push_back(std::move(c));
  }
  in.Expect(kTagWnd);
  while (in.ok() && !in.NextIs(kTagSpr)) r.windows.push_back(ReadWindow(in));
  in.Expect(kTagSpr);
  while (in.ok() && !in.NextIs(kTagBuf)) r.sprites.push_back(ReadSprite(in));

  in.Expect(kTagBuf);
  SlotOverlays& o = r.overlays;
  o.rasterPhase = in.Int();
  o.rasterKind = in.Int();
  o.fillColour = in.Word();
  o.readColour = in.Int();
  o.cancelValue = in.Int();
  o.fallState = in.Int();
  o.fallKind = in.Int();
  o.filterState = in.Int();
  o.filterName = in.Field(kSlotNameField);
  o.scrollX = in.Int();
  o.scrollY = in.Int();

  in.Expect(kTagBtn);
  while (in.ok() && !in.NextIs(kTagAnm)) {
    SlotWaitButton b;
    b.name = in.Field(kSlotNameField);
    b.x = in.Int();
    b.y = in.Int();
    b.caption = in.Padded(kCaptionTextMax);
    b.captionDx = in.Int();
    b.captionDy = in.Int();
    r.buttons.push_back(std::move(b));
  }
  in.Expect(kTagAnm);
  while (in.ok() && !in.NextIs(kTagGg)) in.Skip(1);
  in.Expect(kTagGg);
  // Example: with 10 words per gauge, 80 bytes left give two gauges, and 84 bytes fail.
  if (in.BytesLeft() % (kGaugeWords * 4) != 0) in.Fail();
  while (in.ok() && !in.AtEnd()) r.gauges.push_back(ReadGauge(in));
  // Any failed read anywhere shows only here, through the latch.
  return in.ok() ? SlotParse::kParsed : SlotParse::kDamaged;
}
