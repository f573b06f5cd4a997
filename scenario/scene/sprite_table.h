// The scene's sprite table made by `spr`: index 0 the background, the
// sprites from index 1.
#pragma once

#include <cstddef>

#include "graphics/scene/sprite.h"

// A record's colour table: 256 RGBQUADs.
constexpr size_t kSpritePaletteBytes = 1024;

// The most records a table holds, the background with them: more than any
// scene draws, and what a saved game brings back.
constexpr int kMaxSprites = 4096;

// Replaces the table with `count` fresh records, each with a zeroed 1024-byte
// palette and one-byte pixel and alpha blocks that a load replaces. The old
// table is freed first. 1 made, 0 out of memory (the table is then empty).
int MakeSpriteTable(int count);
// Frees every record with its pictures, then the table.
void FreeSpriteTable();
// The record at `index`, or null when the index is not one of the table's.
CSprite* SpriteAt(int index);
