// Loading a picture by name into a sprite record: the loose "GRP" folder
// first, then the GRP archive, as ".abm", ".bmp" or Huffman-packed ".dat";
// the record's earlier picture stays until the new one has decoded whole.
#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/picture/buffer.h"
#include "graphics/scene/sprite.h"

class CArc;

constexpr int kLoadMask = 6;  // a transition mask, made 1024 x 600 8-bit

// kind kLoadMask loads a mask; any other kind the picture as it is. With
// `filter` and a colour filter chosen, the filter runs on the loaded picture;
// with `trueColour` an 8-bit picture becomes format 24. Not found, unreadable
// or damaged: the message box, and the record keeps what it had.
void LoadGraphic(CSprite* record, const char* name, int kind, CArc* archive, int filter, int trueColour);
// Buttons take still pictures only (formats -8, 8, 24, 32); an animated file
// is refused as unreadable.
void LoadGraphic(CButton* record, const char* name, CArc* archive);

// An image file in memory into a 32-bit picture of the file's size, its first
// pixel first: format -8 through the colour table, format 32 by its code; any
// other format (or a damaged file) writes nothing. 1.
int DecodeRleBitmap(const uint8_t* file, size_t size, CBuffer* picture);

// The rectangle of layer `index` of a kind-2 record while the index is below
// its frame count and its layer count (there is no state past the layers);
// else null.
const AbmLayerState* GetImageFrame(const CSprite* record, int index);
void FreeImageFrames(CSprite* record);      // the layer states
void FreeImageFrameTable(CSprite* record);  // the frame and rest pictures

// Stores the bytes of an exported picture under the candidate's file name; 1
// done (or the file is there already), 0 failed after its message.
using ExportWriter = int (*)(const char* fileName, const void* data, size_t size);
// Finds "%s.abm" or "%s.bmp" (a name with a dot as it stands) like LoadGraphic
// and hands the whole file unchanged to `write`.
void ExportGraphicAsBmp(const char* name, CArc* archive, ExportWriter write);
