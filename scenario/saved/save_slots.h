// The save slots in "save": slot index 0 to 98 is "file01.dat" to
// "file99.dat", 99 is "file00.dat" and 100, the quick slot, "file101.dat",
// each with its thumbnail "file%02dc.dat" of raw 32-bit pixels.
#pragma once
#include <cstdint>
#include <string>

#include "scenario/saved/save_slot_record.h"

constexpr int kQuickSlot = 100;
constexpr int kSlotCount = 101;
// What the save screen reports after the quick slot was saved or loaded
// (a numbered slot reports its index + 1).
constexpr int kQuickSlotResult = kQuickSlot + 1;

// The comment a save stores (the save screen's entry; empty for a quick save).
extern char g_szSaveComment[kSlotCommentField];

// "file01.dat", "file00c.dat", ...; empty for an index that is no slot.
std::string SlotFileName(int slot, bool thumbnail);

// Writes the slot, then its thumbnail when pixels are given (width x height
// x 4 bytes, top row first), then global.dat and readal.dat. 1 saved; 0
// after "セーブに失敗しました。", the old slot and thumbnail whole.
int SaveGame(int slot, const uint8_t* pixels, int width, int height);

// Reads the slot back into the running game; with `confirm` the player is
// asked first. The whole file is read and checked before anything changes: 1
// loaded, 0 not (a missing file silently, else after its message).
int LoadGame(int slot, int confirm);
