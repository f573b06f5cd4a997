// The sequences of an animated record: each a mode and a list of frame
// indices, read only inside the record's table.
#pragma once
#include <cstdint>

#include "graphics/scene/sprite.h"

struct AbmSequence {
  int length = 0;                   // k
  int mode = 0;                     // kind 2: 0 continuous, 1 held between plays, 2 voice-synchronised
  const uint8_t* frames = nullptr;  // k little-endian 16-bit entries
};

// False when the sequence is not one of the record's, lies outside its table
// or has no entries.
bool FindSequence(const CSprite& sprite, int sequence, AbmSequence* out);

// Entry `pos` of a sequence; pos lies below its length.
inline int SequenceEntry(const AbmSequence& q, int pos) { return q.frames[2 * pos] | q.frames[2 * pos + 1] << 8; }

// The position after `pos`, back to 0 past the last entry.
inline uint16_t NextPosition(int pos, int length) { return static_cast<uint16_t>(pos + 1 < length ? pos + 1 : 0); }
