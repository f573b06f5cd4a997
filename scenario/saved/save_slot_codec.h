// The slot file's bytes and the record they stand for: a header, the
// current text, the sound and text state, then the tagged sections STK, VAR,
// DEF, SEL, WND (with FRM, FP, PP and, for the last window, BTN), SPR, BUF,
// BTN, ANM (the buttons of the other windows) and GG.
#pragma once
#include <cstdint>
#include <vector>

#include "scenario/saved/save_slot_record.h"

// The first word of a slot in use.
constexpr uint32_t kSlotInUse = 1;

std::vector<uint8_t> BuildSlotImage(const SaveSlotRecord& record);

enum class SlotParse {
  kParsed,
  kNotInUse,  // the first word is not 1
  kDamaged,   // a tag out of order, a count, text or record that does not fit the file
};
// Reads the whole image into *record; the record is complete only for kParsed.
SlotParse ParseSlotImage(const std::vector<uint8_t>& image, SaveSlotRecord* record);
