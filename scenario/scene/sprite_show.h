// Showing and hiding the scene's sprites by index, for the layer commands
// and the sprite effects, and the colour filter over every sprite.
#pragma once
#include <cstdint>

struct CSprite;

// The position codes a script gives for x (the named constants LEFT, CENTER,
// RIGHT and NON).
enum : int32_t { POS_LEFT = 0xFFF0, POS_CENTER = 0xFFF1, POS_RIGHT = 0xFFF2, POS_NON = 0xFFF3 };

// x moved by the sprite's anchor: the centre takes half the width off, the
// right the whole width.
int32_t AnchorAdjustedX(const CSprite& sprite, int32_t x);

// Before a sprite that is or may be animated changes: the scene screen into
// the clean screen, so that the clean picture is the one shown.
void CopySceneToClean();

// Loads `name` into the sprite and places it: x a picture x or a position
// code (LEFT 256, CENTER 512, RIGHT 767, then the anchor; NON keeps the
// sprite's x), y, the cel (its low byte) and the last cel. A sprite of layer
// class 3 is hidden instead. An index outside the table does nothing.
void ShowSprite(int sprite, const char* name, int32_t x, int32_t y, int32_t cel, int32_t lastCel);
// The sprite's name emptied; -1 every sprite from index 1 of layer class 0
// (the system sprites stay). An index outside the table does nothing.
void HideSprite(int sprite);
// The `mono` filter over every sprite of the table, the background included.
void ApplyFilterToAllSprites();
