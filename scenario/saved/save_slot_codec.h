// The slot file's bytes and the record they stand for: a header, the
// current text, the sound and text state, then the tagged sections STK, VAR,
// DEF, SEL, WND (with FRM, FP, PP and, for the last window, BTN), SPR, BUF,
// BTN, ANM (the buttons of the other windows and how each file the slot
// names numbers its lines) and GG.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scenario/saved/save_slot_record.h"

// The first word of a slot in use.
constexpr uint32_t kSlotInUse = 1;

// Whether the first `size` bytes of a slot file mark a slot in use: its first
// word is kSlotInUse. A file too short to hold the word is an empty slot.
bool SlotHeaderInUse(const uint8_t* bytes, size_t size);

// An entry the layout cannot tell from the tag that ends its section (a
// variable "DEF", a stack frame "VAR", a wait button "ANM", ...) is left out,
// and its name added to *leftOut when given.
std::vector<uint8_t> BuildSlotImage(const SaveSlotRecord& record, std::vector<std::string>* leftOut = nullptr);

enum class SlotParse {
  kParsed,
  kNotInUse,  // the first word is not 1, or the file is too short to hold it
  kDamaged,   // a tag out of order, a count, text or record that does not fit the file
};
// Reads the whole image into *record; the record is complete only for kParsed.
SlotParse ParseSlotImage(const std::vector<uint8_t>& image, SaveSlotRecord* record);
