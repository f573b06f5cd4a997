// A saved game as its slot file holds it, field by field: what the codec
// writes and reads, what a save takes from the engine and a load puts back.
// Numbers keep the width of their field in the file; a field the file keeps
// as a whole word is a 32-bit value here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Text fields of a fixed size hold at most one byte less than their size.
constexpr size_t kSlotCaptionField = 64;
constexpr size_t kSlotCommentField = 32;
constexpr size_t kSlotVoiceField = 32;
constexpr size_t kSlotFileField = 16;
constexpr size_t kSlotLabelField = 32;
constexpr size_t kSlotNameField = 16;        // picture and sound names
constexpr size_t kSlotButtonTextField = 32;  // a window button's picture, command and tooltip
constexpr int kSlotChoiceMax = 15;

// A frame of the control stack: "jsb" keeps a section and a line, "gsb" a
// file, a section, a line and a sub label, "wh" a line; "top" and any other
// name nothing more.
struct SlotFrame {
  std::string name;
  std::string file, section, subLabel;
  int32_t line = 0;
  bool operator==(const SlotFrame&) const = default;
};

// A variable or named constant: '%' and '!' keep their 32 bits, '$' its
// text, '*' its elements (each '%', '!' or '$'); other types keep nothing.
struct SlotValue {
  std::string name;
  uint32_t type = 0;
  uint32_t bits = 0;
  std::string text;
  std::vector<SlotValue> elements;
  bool operator==(const SlotValue&) const = default;
};

struct SlotChoice {
  int16_t x = 0, y = 0, w = 0, h = 0;
  std::string text;
  bool operator==(const SlotChoice&) const = default;
};

// A prompt icon ("FP" with its position mode, "PP" without), kept only when
// the window has one.
struct SlotIcon {
  bool present = false;
  std::string name;
  int32_t x = 0, y = 0, lastCel = 0, mode = 0;
  bool operator==(const SlotIcon&) const = default;
};

struct SlotWindowButton {
  std::string image, command, tooltip;  // no tooltip: empty, at 0, 0
  int32_t x = 0, y = 0, tipX = 0, tipY = 0;
  bool operator==(const SlotWindowButton&) const = default;
};

struct SlotWindow {
  uint8_t darken[3] = {};  // R, G, B
  int16_t x = 0, y = 0, w = 0, h = 0;
  int8_t darkenPercent = 0;
  int16_t innerX = 0, innerY = 0, innerW = 0, innerH = 0;
  uint8_t fill[3] = {};
  uint8_t opacity = 0;  // kept in the file; a load takes the player's setting
  int16_t originX = 0, originY = 0;
  int8_t lineGap = 0, charGap = 0, linesPerPage = 0, charsPerLine = 0;
  bool hasFrame = false;
  std::string frame;
  int32_t frameX = 0, frameY = 0;
  SlotIcon fp, pp;
  bool hasButtons = false;
  std::vector<SlotWindowButton> buttons;
  bool operator==(const SlotWindow&) const = default;
};

// An entry of the sprite table; an unused one has no name and 0 for its
// place, cels and cel.
struct SlotSprite {
  std::string name;
  int16_t x = 0, y = 0;
  int8_t lastCel = 0, cel = 0, layerClass = 0;
  uint8_t blend = 0, anchor = 0;
  uint16_t seq = 0;
  bool operator==(const SlotSprite&) const = default;
};

// The raster wave, the fill colour, the read colouring, the right-click
// value of the wait buttons and the two overlay layers.
struct SlotOverlays {
  int32_t rasterPhase = 0, rasterKind = 0;
  uint32_t fillColour = 0;
  int32_t readColour = 0, cancelValue = 0;
  int32_t fallState = 0, fallKind = 0, filterState = 0;
  std::string filterName;
  int32_t scrollX = 0, scrollY = 0;
  bool operator==(const SlotOverlays&) const = default;
};

struct SlotWaitButton {
  std::string name;
  int32_t x = 0, y = 0;
  std::string caption;
  int32_t captionDx = 0, captionDy = 0;
  bool operator==(const SlotWaitButton&) const = default;
};

struct SlotGauge {
  uint8_t red = 0, green = 0, blue = 0;
  int16_t x = 0, y = 0, w = 0, h = 0;
  int8_t tint = 0, shown = 0;
  int16_t direction = 0, max = 0, value = 0;
  bool operator==(const SlotGauge&) const = default;
};

// How a file the slot names numbers its lines: its text lines joined into
// one message or apart, as in the run that saved it.
struct SlotFileNumbering {
  std::string file;
  bool joinLines = true;
  bool operator==(const SlotFileNumbering&) const = default;
};

struct SaveSlotRecord {
  std::string caption, comment;
  std::string voice;  // of the newest backlog entry
  std::string file, section, subLabel;
  int32_t line = 0;
  int32_t readOffset = 0;  // into the line's text
  std::string logLine;
  std::string currentText;  // the text not yet gone to the log line
  int32_t bgmMode = 0, bgmKeep = 0;
  std::string bgmName;
  int32_t seMode = 0;
  std::string seName;
  int32_t envMode = 0;
  std::string envName;
  int32_t monoMode = 0, curMsgWnd = -1, textMode = 0;
  uint32_t pending = 0;
  uint32_t reserved = 0;
  int32_t noPromptEnd = 0;
  std::vector<SlotFrame> stack;  // bottom first
  std::vector<SlotValue> vars, consts;
  std::vector<SlotChoice> choices;
  std::vector<SlotWindow> windows;
  std::vector<SlotSprite> sprites;
  SlotOverlays overlays;
  std::vector<SlotWaitButton> buttons;
  std::vector<SlotGauge> gauges;
  // The script's file and those of the "gsb" frames; slots of earlier
  // versions have none.
  std::vector<SlotFileNumbering> numbering;
  bool operator==(const SaveSlotRecord&) const = default;
};
