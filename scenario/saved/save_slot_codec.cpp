#include "scenario/saved/save_slot_codec.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "scenario/saved/saved_file.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/script/var_list.h"
#include "scenario/window/msg_window_table.h"

namespace {

constexpr uint32_t Tag(const char (&letters)[4]) {
  return uint32_t(uint8_t(letters[0])) | uint32_t(uint8_t(letters[1])) << 8 | uint32_t(uint8_t(letters[2])) << 16;
}
constexpr uint32_t Tag(const char (&letters)[3]) { return uint32_t(uint8_t(letters[0])) | uint32_t(uint8_t(letters[1])) << 8; }

constexpr uint32_t kTagStk = Tag("STK"), kTagVar = Tag("VAR"), kTagDef = Tag("DEF"), kTagSel = Tag("SEL"),
                   kTagWnd = Tag("WND"), kTagFrm = Tag("FRM"), kTagFp = Tag("FP"), kTagPp = Tag("PP"),
                   kTagBtn = Tag("BTN"), kTagSpr = Tag("SPR"), kTagBuf = Tag("BUF"), kTagAnm = Tag("ANM"),
                   kTagGg = Tag("GG"), kTagNum = Tag("NUM");

constexpr size_t kHeaderZeroWords = 3;
constexpr size_t kTypicalImageSize = 16384;
constexpr size_t kSmallestEntryBytes = 12;  // a name, a type and a value of a word each
constexpr size_t kGaugeWords = 10;
constexpr size_t kButtonWords = 28;
constexpr size_t kNameMax = kVarNameSize - 1;
constexpr size_t kLabelMax = kSlotLabelField - 1;
constexpr size_t kFileMax = kSlotFileField - 1;
constexpr size_t kChoiceTextMax = 255;
constexpr size_t kCaptionTextMax = 255;

// A name whose first word would read as `tag`: at the start of an entry the
// reader takes it for the end of the section.
bool ReadsAsTag(const std::string& name, uint32_t tag) {
  if (name.size() >= 4) return false;  // four letters fill the word: no tag does
  uint32_t word = 0;
  for (size_t i = 0; i < name.size(); ++i) word |= uint32_t(uint8_t(name[i])) << (8 * i);
  return word == tag;
}

bool IsElementType(uint32_t type) { return type == VT_INT || type == VT_FLOAT || type == VT_STRING; }

// ---- writing ----

class SlotWriter {
 public:
  explicit SlotWriter(std::vector<std::string>* leftOut = nullptr) : m_pLeftOut(leftOut) {}
  void Word(uint32_t value) { m_Out.Word(value); }
  void Int(int32_t value) { m_Out.Word(static_cast<uint32_t>(value)); }
  void Padded(const std::string& text) { m_Out.Padded(text.data(), text.size()); }
  // A fixed field of `size` bytes: the text and at least one terminator. A
  // text that fits is written as it stands, a lone lead byte at its end too,
  // so that a slot read back is written byte for byte; a longer one is cut
  // between characters.
  void Field(const std::string& text, size_t size) {
    const size_t n = text.size() < size ? text.size() : SjisFitLength(text.c_str(), text.size(), size - 1);
    m_Out.Bytes(reinterpret_cast<const uint8_t*>(text.data()), n, size / 4);
  }
  // An entry the layout cannot hold, named for whoever asked.
  void LeaveOut(const std::string& name) {
    if (m_pLeftOut && (m_pLeftOut->empty() || m_pLeftOut->back() != name)) m_pLeftOut->push_back(name);
  }
  // B0 B1 B2 and a zero fourth byte, the first byte highest.
  void Colour(const uint8_t (&bytes)[3]) { Word(uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8); }
  void Reserve(size_t bytes) { m_Out.Reserve(bytes); }
  std::vector<uint8_t> Take() { return m_Out.Take(); }

 private:
  WordWriter m_Out;
  std::vector<std::string>* m_pLeftOut;
};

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
  const auto written = [&](size_t i) { return !ReadsAsTag(list[i].name, end); };
  for (size_t i = 0; i < list.size(); ++i) {
    const SlotValue& v = list[i];
    if (!written(i)) {
      out.LeaveOut(v.name);
      continue;
    }
    WriteValue(out, v);
    if (v.type != VT_LIST) continue;
    const SlotValue* first = nullptr;
    for (const SlotValue& e : v.elements) {
      if (!IsElementType(e.type) || ReadsAsTag(e.name, end) || (first && e.name != first->name)) {
        out.LeaveOut(v.name);
        continue;
      }
      WriteValue(out, e);
      if (!first) first = &e;
    }
    size_t next = i + 1;
    while (next < list.size() && !written(next)) ++next;
    if (!first || (next < list.size() && list[next].name == first->name)) {
      SlotValue stop;
      if (first) stop.name = first->name;
      WriteValue(out, stop);
    }
  }
}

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

void WriteButton(SlotWriter& out, const SlotWindowButton& b) {
  out.Field(b.image, kSlotButtonTextField);
  out.Field(b.command, kSlotButtonTextField);
  out.Int(b.x);
  out.Int(b.y);
  out.Field(b.tooltip, kSlotButtonTextField);
  out.Int(b.tipX);
  out.Int(b.tipY);
}

// Whether a word of `written` (its first only, when `firstOnly`) is `tag`.
bool WordIs(SlotWriter* written, uint32_t tag, bool firstOnly) {
  const std::vector<uint8_t> words = written->Take();
  for (size_t at = 0; at < words.size(); at += 4) {
    const uint32_t word = uint32_t{words[at]} | uint32_t{words[at + 1]} << 8 | uint32_t{words[at + 2]} << 16 |
                          uint32_t{words[at + 3]} << 24;
    if (word == tag) return true;
    if (firstOnly) break;
  }
  return false;
}

// A button any of whose words would read as `tag` where a reader looks for
// it: the first word before "SPR", every word inside "ANM".
bool ButtonReadsAsTag(const SlotWindowButton& b, uint32_t tag) {
  SlotWriter one;
  WriteButton(one, b);
  return WordIs(&one, tag, tag == kTagSpr);
}

void WriteNumberingEntry(SlotWriter& out, const SlotFileNumbering& n) {
  out.Padded(n.file);
  out.Word(n.joinLines ? 1 : 0);
}

// A file's numbering goes in "ANM" when its name is one a script field
// holds and none of its words reads as "GG", where a reader that knows
// nothing of it stops skipping.
bool NumberingKept(const SlotFileNumbering& n) {
  if (n.file.empty() || n.file.size() > kFileMax || n.file.find('\0') != std::string::npos) return false;
  SlotWriter one;
  WriteNumberingEntry(one, n);
  return !WordIs(&one, kTagGg, false);
}

// What names a window button: its picture, else its command.
const std::string& ButtonName(const SlotWindowButton& b) { return b.image.empty() ? b.command : b.image; }

// Blank records stay: they are buttons whose picture did not load.
void WriteWindowButtons(SlotWriter& out, const std::vector<SlotWindowButton>& buttons, uint32_t end) {
  for (const SlotWindowButton& b : buttons) {
    if (ButtonReadsAsTag(b, end))
      out.LeaveOut(ButtonName(b));
    else
      WriteButton(out, b);
  }
}

// `buttonsHere`: only the last window's buttons follow it, in its "BTN".
void WriteWindow(SlotWriter& out, const SlotWindow& w, bool buttonsHere) {
  out.Colour(w.darken);
  for (int16_t v : {w.x, w.y, w.w, w.h}) out.Int(v);
  out.Int(w.darkenPercent);
  for (int16_t v : {w.innerX, w.innerY, w.innerW, w.innerH}) out.Int(v);
  out.Colour(w.fill);
  out.Int(w.opacity);
  out.Int(w.originX);
  out.Int(w.originY);
  for (int8_t v : {w.lineGap, w.charGap, w.linesPerPage, w.charsPerLine}) out.Int(v);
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
  if (!w.hasButtons || !buttonsHere) return;
  out.Word(kTagBtn);
  WriteWindowButtons(out, w.buttons, kTagSpr);
}

// The buttons of the windows before the last, which a reader that takes a
// window's buttons up to "SPR" could not tell from the windows after them:
// in "ANM", whose words such a reader skips up to "GG". Each window with
// buttons is its index, the count and the records.
void WriteLaterButtons(SlotWriter& out, const std::vector<SlotWindow>& windows) {
  for (size_t i = 0; i + 1 < windows.size(); ++i) {
    const SlotWindow& w = windows[i];
    if (!w.hasButtons) continue;
    std::vector<const SlotWindowButton*> kept;
    for (const SlotWindowButton& b : w.buttons) {
      if (ButtonReadsAsTag(b, kTagGg))
        out.LeaveOut(ButtonName(b));
      else
        kept.push_back(&b);
    }
    out.Word(static_cast<uint32_t>(i));
    out.Word(static_cast<uint32_t>(kept.size()));
    for (const SlotWindowButton* b : kept) WriteButton(out, *b);
  }
}

// After the buttons in "ANM": "NUM", the count (never the word "GG"), and
// for each file its padded name and 1 when its text lines are joined, 0 when
// apart.
void WriteNumbering(SlotWriter& out, const std::vector<SlotFileNumbering>& numbering) {
  auto kept = static_cast<uint32_t>(std::count_if(numbering.begin(), numbering.end(), NumberingKept));
  if (kept == kTagGg) --kept;
  if (kept == 0) return;
  out.Word(kTagNum);
  out.Word(kept);
  uint32_t written = 0;
  for (size_t i = 0; i < numbering.size() && written < kept; ++i) {
    if (!NumberingKept(numbering[i])) continue;
    WriteNumberingEntry(out, numbering[i]);
    ++written;
  }
}

// ---- reading ----

// Every read is checked against the image's end; the first one that does
// not fit fails the reader, and every read after it gives zeros.
class SlotReader {
 public:
  explicit SlotReader(const std::vector<uint8_t>& image) : m_pAt(image.data()), m_pEnd(image.data() + image.size()) {}

  bool ok() const { return m_bOk; }
  bool AtEnd() const { return m_pAt >= m_pEnd; }
  size_t BytesLeft() const { return static_cast<size_t>(m_pEnd - m_pAt); }
  void Fail() { m_bOk = false; }

  uint32_t Word() {
    if (!m_bOk || BytesLeft() < 4) {
      Fail();
      return 0;
    }
    const uint32_t value = WordAt(m_pAt);
    m_pAt += 4;
    return value;
  }
  int32_t Int() { return static_cast<int32_t>(Word()); }
  int16_t I16() { return static_cast<int16_t>(Word()); }
  int8_t I8() { return static_cast<int8_t>(Word()); }
  uint8_t U8() { return static_cast<uint8_t>(Word()); }
  uint16_t U16() { return static_cast<uint16_t>(Word()); }
  void Colour(uint8_t (&bytes)[3]) {
    const uint32_t word = Word();
    for (int i = 0; i < 3; ++i) bytes[i] = static_cast<uint8_t>(word >> (24 - 8 * i));
  }
  // A NUL-terminated text of at most `max` bytes in (length + 4) / 4 words.
  void Padded(size_t max, std::string* text) {
    size_t length;
    if (!PaddedLength(m_pAt, max, &length)) return Fail();
    text->assign(reinterpret_cast<const char*>(m_pAt), length);
    m_pAt += (length + 4) / 4 * 4;
  }
  // A fixed field must hold its terminator.
  void Field(size_t size, std::string* text) {
    const void* nul = m_bOk && BytesLeft() >= size ? std::memchr(m_pAt, 0, size) : nullptr;
    if (!nul) return Fail();
    text->assign(reinterpret_cast<const char*>(m_pAt), static_cast<size_t>(static_cast<const uint8_t*>(nul) - m_pAt));
    m_pAt += size;
  }
  void Skip(size_t words) {
    if (m_bOk && BytesLeft() >= words * 4)
      m_pAt += words * 4;
    else
      Fail();
  }
  bool NextIs(uint32_t tag) const { return m_bOk && BytesLeft() >= 4 && WordAt(m_pAt) == tag; }
  void Expect(uint32_t tag) {
    if (!NextIs(tag)) Fail();
    Skip(1);
  }
  // The padded name at the position, without moving.
  bool PeekName(std::string* name) const {
    size_t length;
    if (!m_bOk || !PaddedLength(m_pAt, kNameMax, &length)) return false;
    name->assign(reinterpret_cast<const char*>(m_pAt), length);
    return true;
  }
  const uint8_t* Here() const { return m_pAt; }

 private:
  static uint32_t WordAt(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
  }
  // The text at p ends within `max` bytes and its words lie inside the image.
  bool PaddedLength(const uint8_t* p, size_t max, size_t* length) const {
    const size_t left = static_cast<size_t>(m_pEnd - p);
    const void* nul = std::memchr(p, 0, left < max + 1 ? left : max + 1);
    if (!nul) return false;
    *length = static_cast<size_t>(static_cast<const uint8_t*>(nul) - p);
    return (*length + 4) / 4 * 4 <= left;
  }

  const uint8_t* m_pAt;
  const uint8_t* m_pEnd;
  bool m_bOk = true;
};

void ReadValue(SlotReader& in, SlotValue* v) {
  in.Padded(kNameMax, &v->name);
  v->type = in.Word();
  switch (v->type) {
    case VT_INT:
    case VT_FLOAT: v->bits = in.Word(); break;
    case VT_STRING: in.Padded(in.BytesLeft(), &v->text); break;
    default: break;
  }
}

// Entries up to `end`. The entries after a '*' entry are its elements while
// they bear the name of the first of them; an element of another type ends
// them and is dropped.
std::vector<SlotValue> ReadList(SlotReader& in, uint32_t end) {
  std::vector<SlotValue> list;
  list.reserve(in.BytesLeft() / kSmallestEntryBytes);
  while (in.ok() && !in.NextIs(end)) {
    SlotValue& v = list.emplace_back();
    ReadValue(in, &v);
    if (v.type != VT_LIST) continue;
    std::string name;
    while (in.ok() && !in.NextIs(end)) {
      if (!v.elements.empty() && (!in.PeekName(&name) || name != v.elements.front().name)) break;
      SlotValue& e = v.elements.emplace_back();
      ReadValue(in, &e);
      if (IsElementType(e.type)) continue;
      v.elements.pop_back();
      break;
    }
  }
  return list;
}

SlotFrame ReadFrame(SlotReader& in) {
  SlotFrame f;
  in.Padded(kNameMax, &f.name);
  if (f.name == "jsb") {
    in.Padded(kLabelMax, &f.section);
    f.line = in.Int();
  } else if (f.name == "gsb") {
    in.Padded(kFileMax, &f.file);
    in.Padded(kLabelMax, &f.section);
    f.line = in.Int();
    in.Padded(kLabelMax, &f.subLabel);
  } else if (f.name == "wh") {
    f.line = in.Int();
  }
  return f;
}

SlotWindowButton ReadButton(SlotReader& in) {
  SlotWindowButton b;
  in.Field(kSlotButtonTextField, &b.image);
  in.Field(kSlotButtonTextField, &b.command);
  b.x = in.Int();
  b.y = in.Int();
  in.Field(kSlotButtonTextField, &b.tooltip);
  b.tipX = in.Int();
  b.tipY = in.Int();
  return b;
}

// A window's record and its frame and icons, up to where its buttons would
// follow.
SlotWindow ReadWindowHead(SlotReader& in) {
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
  if (in.NextIs(kTagFrm)) {
    in.Skip(1);
    w.hasFrame = true;
    in.Field(kSlotNameField, &w.frame);
    w.frameX = in.Int();
    w.frameY = in.Int();
  }
  if (in.NextIs(kTagFp)) {
    in.Skip(1);
    w.fp.present = true;
    in.Field(kSlotNameField, &w.fp.name);
    w.fp.x = in.Int();
    w.fp.y = in.Int();
    w.fp.lastCel = in.Int();
    w.fp.mode = in.Int();
  }
  if (in.NextIs(kTagPp)) {
    in.Skip(1);
    w.pp.present = true;
    in.Field(kSlotNameField, &w.pp.name);
    w.pp.x = in.Int();
    w.pp.y = in.Int();
    w.pp.lastCel = in.Int();
  }
  return w;
}

// Windows and button records read while telling a window's buttons from the
// window after them: past this the slot is taken as damaged.
constexpr size_t kWindowReadsMax = size_t{1} << 20;

// What reading the windows has learnt: the window starts (in words from the
// image's start) from which no reading reaches "SPR".
struct WindowSearch {
  explicit WindowSearch(const std::vector<uint8_t>& image) : start(image.data()), dead(image.size() / 4 + 1) {}
  size_t WordAt(const SlotReader& in) const { return static_cast<size_t>(in.Here() - start) / 4; }
  const uint8_t* start;
  std::vector<bool> dead;
  size_t reads = 0;
};

// The windows up to "SPR", at most `room` of them; false when no reading of
// their buttons reaches it with whole records. A window's "BTN" runs up to
// the sprites when it is the last window; a blank record is a button whose
// picture did not load. Slots of earlier versions let the next window follow
// a window's buttons, and nothing but the rest of the section tells that
// window from another record: the reading that gives the window the most
// records and still reaches "SPR" with whole windows is taken.
bool ReadWindows(SlotReader& in, size_t room, WindowSearch* search, std::vector<SlotWindow>* windows) {
  std::vector<size_t> visited;
  const auto fail = [&] {
    for (size_t at : visited) search->dead[at] = true;
    return false;
  };
  while (!in.NextIs(kTagSpr)) {
    if (!in.ok() || windows->size() >= room || search->dead[search->WordAt(in)] ||
        ++search->reads > kWindowReadsMax)
      return fail();
    visited.push_back(search->WordAt(in));
    SlotWindow w = ReadWindowHead(in);
    if (!in.NextIs(kTagBtn)) {
      windows->push_back(std::move(w));
      continue;
    }
    in.Skip(1);
    w.hasButtons = true;
    // ends[k]: where the window would end with k records. Before another
    // window they go in "ANM", so that no record holding the word "GG" can be
    // among them.
    std::vector<SlotWindowButton> records;
    std::vector<SlotReader> ends{in};
    size_t beforeGg = SIZE_MAX;
    for (SlotReader at = in; !at.NextIs(kTagSpr) && ++search->reads <= kWindowReadsMax;) {
      SlotWindowButton b = ReadButton(at);
      if (!at.ok()) break;
      if (beforeGg == SIZE_MAX && ButtonReadsAsTag(b, kTagGg)) beforeGg = records.size();
      records.push_back(std::move(b));
      ends.push_back(at);
    }
    if (ends.back().NextIs(kTagSpr)) {
      w.buttons = std::move(records);
      windows->push_back(std::move(w));
      in = ends.back();
      return true;
    }
    for (size_t k = std::min(records.size(), beforeGg) + 1; k-- > 0;) {
      SlotReader next = ends[k];
      std::vector<SlotWindow> rest;
      if (!ReadWindows(next, room - windows->size() - 1, search, &rest)) continue;
      records.resize(k);
      w.buttons = std::move(records);
      windows->push_back(std::move(w));
      for (SlotWindow& r : rest) windows->push_back(std::move(r));
      in = next;
      return true;
    }
    return fail();
  }
  return true;
}

// The files' numbering "ANM" holds last, whole or not at all.
std::vector<SlotFileNumbering> ReadNumbering(SlotReader& in) {
  in.Expect(kTagNum);
  const uint32_t count = in.Word();
  if (count == kTagGg || count > in.BytesLeft() / 8) in.Fail();
  std::vector<SlotFileNumbering> numbering;
  for (uint32_t i = 0; in.ok() && i < count; ++i) {
    SlotFileNumbering& n = numbering.emplace_back();
    in.Padded(kFileMax, &n.file);
    const uint32_t joined = in.Word();
    n.joinLines = joined == 1;
    if (joined > 1 || !NumberingKept(n)) in.Fail();
  }
  return numbering;
}

// The buttons "ANM" holds for the windows before the last, then the files'
// numbering. Anything else there is skipped as a reader that knows nothing
// of them skips it.
void ReadAnm(SlotReader& in, std::vector<SlotWindow>* windows, std::vector<SlotFileNumbering>* numbering) {
  const SlotReader start = in;
  std::vector<std::pair<size_t, std::vector<SlotWindowButton>>> found;
  std::vector<SlotFileNumbering> files;
  while (in.ok() && !in.NextIs(kTagGg)) {
    if (in.NextIs(kTagNum)) {
      files = ReadNumbering(in);
      break;
    }
    const uint32_t index = in.Word();
    const uint32_t count = in.Word();
    const auto taken = [&] {
      return (*windows)[index].hasButtons ||
             std::any_of(found.begin(), found.end(), [&](const auto& f) { return f.first == index; });
    };
    if (!in.ok() || size_t{index} + 1 >= windows->size() || taken() ||
        count > in.BytesLeft() / (kButtonWords * 4))
      break;
    std::vector<SlotWindowButton>& buttons = found.emplace_back(index, std::vector<SlotWindowButton>{}).second;
    // A record holding the word "GG" is none that was written here.
    for (uint32_t n = 0; in.ok() && n < count; ++n) {
      buttons.push_back(ReadButton(in));
      if (ButtonReadsAsTag(buttons.back(), kTagGg)) in.Fail();
    }
  }
  if (!in.NextIs(kTagGg)) {
    in = start;
    while (in.ok() && !in.NextIs(kTagGg)) in.Skip(1);
    return;
  }
  for (auto& [index, buttons] : found) {
    (*windows)[index].hasButtons = true;
    (*windows)[index].buttons = std::move(buttons);
  }
  *numbering = std::move(files);
}

SlotSprite ReadSprite(SlotReader& in) {
  SlotSprite s;
  in.Field(kSlotNameField, &s.name);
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

bool SlotHeaderInUse(const uint8_t* bytes, size_t size) {
  if (size < 4) return false;
  const uint32_t word = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
  return word == kSlotInUse;
}

std::vector<uint8_t> BuildSlotImage(const SaveSlotRecord& r, std::vector<std::string>* leftOut) {
  SlotWriter out(leftOut);
  out.Reserve(kTypicalImageSize);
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

  out.Word(kTagStk);
  for (const SlotFrame& f : r.stack) {
    if (ReadsAsTag(f.name, kTagVar))
      out.LeaveOut(f.name);
    else
      WriteFrame(out, f);
  }
  out.Word(kTagVar);
  WriteList(out, r.vars, kTagDef);
  out.Word(kTagDef);
  WriteList(out, r.consts, kTagSel);

  out.Word(kTagSel);
  out.Int(static_cast<int32_t>(r.choices.size()));
  for (const SlotChoice& c : r.choices) {
    for (int16_t v : {c.x, c.y, c.w, c.h}) out.Int(v);
    out.Padded(c.text);
  }
  out.Word(kTagWnd);
  for (size_t i = 0; i < r.windows.size(); ++i) WriteWindow(out, r.windows[i], i + 1 == r.windows.size());

  out.Word(kTagSpr);
  for (const SlotSprite& s : r.sprites) {
    // A picture named like the next tag is written as an unused entry.
    const bool tagged = ReadsAsTag(s.name, kTagBuf);
    if (tagged) out.LeaveOut(s.name);
    out.Field(tagged ? std::string() : s.name, kSlotNameField);
    for (int32_t v : {int32_t{s.x}, int32_t{s.y}, int32_t{s.lastCel}, int32_t{s.cel}, int32_t{s.layerClass},
                      int32_t{s.blend}, int32_t{s.anchor}, int32_t{s.seq}})
      out.Int(v);
  }
  const SlotOverlays& o = r.overlays;
  out.Word(kTagBuf);
  for (int32_t v : {o.rasterPhase, o.rasterKind, static_cast<int32_t>(o.fillColour), o.readColour, o.cancelValue,
                    o.fallState, o.fallKind, o.filterState})
    out.Int(v);
  out.Field(o.filterName, kSlotNameField);
  out.Int(o.scrollX);
  out.Int(o.scrollY);

  out.Word(kTagBtn);
  for (const SlotWaitButton& b : r.buttons) {
    const bool tagged = ReadsAsTag(b.name, kTagAnm);
    if (tagged) out.LeaveOut(b.name);
    out.Field(tagged ? std::string() : b.name, kSlotNameField);
    out.Int(b.x);
    out.Int(b.y);
    out.Padded(b.caption);
    out.Int(b.captionDx);
    out.Int(b.captionDy);
  }
  out.Word(kTagAnm);
  WriteLaterButtons(out, r.windows);
  WriteNumbering(out, r.numbering);
  out.Word(kTagGg);
  for (const SlotGauge& g : r.gauges) {
    const uint8_t colour[3] = {g.red, g.green, g.blue};
    out.Colour(colour);
    for (int32_t v : {int32_t{g.x}, int32_t{g.y}, int32_t{g.w}, int32_t{g.h}, int32_t{g.tint}, int32_t{g.shown},
                      int32_t{g.direction}, int32_t{g.max}, int32_t{g.value}})
      out.Int(v);
  }
  return out.Take();
}

SlotParse ParseSlotImage(const std::vector<uint8_t>& image, SaveSlotRecord* record) {
  *record = SaveSlotRecord{};
  if (!SlotHeaderInUse(image.data(), image.size())) return SlotParse::kNotInUse;
  if (image.size() % 4 != 0) return SlotParse::kDamaged;
  SlotReader in(image);
  SaveSlotRecord& r = *record;
  in.Skip(1 + kHeaderZeroWords);  // the mark and the zero words
  in.Field(kSlotCaptionField, &r.caption);
  in.Field(kSlotCommentField, &r.comment);
  in.Field(kSlotVoiceField, &r.voice);
  in.Field(kSlotFileField, &r.file);
  in.Field(kSlotLabelField, &r.section);
  in.Field(kSlotLabelField, &r.subLabel);
  r.line = in.Int();
  r.readOffset = in.Int();
  in.Padded(in.BytesLeft(), &r.logLine);
  in.Padded(in.BytesLeft(), &r.currentText);
  r.bgmMode = in.Int();
  r.bgmKeep = in.Int();
  in.Field(kSlotNameField, &r.bgmName);
  r.seMode = in.Int();
  in.Field(kSlotNameField, &r.seName);
  r.envMode = in.Int();
  in.Field(kSlotNameField, &r.envName);
  r.monoMode = in.Int();
  r.curMsgWnd = in.Int();
  r.textMode = in.Int();
  r.pending = in.Word();
  r.reserved = in.Word();
  r.noPromptEnd = in.Int();

  in.Expect(kTagStk);
  while (in.ok() && !in.NextIs(kTagVar)) r.stack.push_back(ReadFrame(in));
  in.Expect(kTagVar);
  r.vars = ReadList(in, kTagDef);
  in.Expect(kTagDef);
  r.consts = ReadList(in, kTagSel);

  in.Expect(kTagSel);
  const int32_t choices = in.Int();
  if (choices < 0 || choices > kSlotChoiceMax) in.Fail();
  for (int32_t i = 0; in.ok() && i < choices; ++i) {
    SlotChoice c;
    c.x = in.I16();
    c.y = in.I16();
    c.w = in.I16();
    c.h = in.I16();
    in.Padded(kChoiceTextMax, &c.text);
    r.choices.push_back(std::move(c));
  }
  in.Expect(kTagWnd);
  WindowSearch search(image);
  if (in.ok() && !ReadWindows(in, static_cast<size_t>(kMaxMsgWindows), &search, &r.windows)) in.Fail();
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
  in.Field(kSlotNameField, &o.filterName);
  o.scrollX = in.Int();
  o.scrollY = in.Int();

  in.Expect(kTagBtn);
  while (in.ok() && !in.NextIs(kTagAnm)) {
    SlotWaitButton b;
    in.Field(kSlotNameField, &b.name);
    b.x = in.Int();
    b.y = in.Int();
    in.Padded(kCaptionTextMax, &b.caption);
    b.captionDx = in.Int();
    b.captionDy = in.Int();
    r.buttons.push_back(std::move(b));
  }
  in.Expect(kTagAnm);
  ReadAnm(in, &r.windows, &r.numbering);
  in.Expect(kTagGg);
  if (in.BytesLeft() % (kGaugeWords * 4) != 0) in.Fail();
  while (in.ok() && !in.AtEnd()) r.gauges.push_back(ReadGauge(in));
  return in.ok() ? SlotParse::kParsed : SlotParse::kDamaged;
}
