// The name plate over the current window's top-left corner, where a window
// with a frame image shows the speaker's name.
#pragma once

struct CBuffer;

// Offset of the plate from the window's top-left corner.
constexpr int kNamePlateDx = 45;
constexpr int kNamePlateDy = 9;

// The name-plate picture, or null when it was not loaded.
const CBuffer* NamePlatePicture();
// Its size, 256 x 44 without a picture.
void NamePlateSize(int* w, int* h);
// The area a window's drawing restores for the plate: the name cell's size
// when the cell is loaded, else the plate's.
void NameAreaSize(int* w, int* h);
