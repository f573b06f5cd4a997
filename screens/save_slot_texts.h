// What the save screen shows of a slot without loading it: its label and
// file date, the caption and comment of its header, whether it is used, the
// newest of the numbered slots, and its thumbnail.
#pragma once
#include <string>

class CBuffer;

struct SlotText {
  std::string line;     // "No.01 2024/05/01 12:34", "QSave: ----/--/-- --:--"
  std::string caption;  // Shift-JIS
  std::string comment;
  bool used = false;    // the file exists
};

// Index 0 to 99 a numbered slot, kQuickSlot the quick slot. Only the header
// is read; a file whose header cannot be read keeps its date with empty texts.
SlotText ReadSlotText(int index);
// The numbered slot written last (the lowest index of equal times), or -1.
int FindNewestSlot();
// The thumbnail file into the 512 x 300 picture. False, the picture
// untouched, when it is missing or not exactly of the picture's size.
bool ReadThumbnail(int index, CBuffer* capture);
