// The running game as a save keeps it: the script's position and text, the
// sound state, the control stack, the variables and constants, the choices,
// the windows, sprites, overlays, wait buttons and gauges.
#pragma once

#include "scenario/saved/save_slot_record.h"

// Fills *record from the engine; nothing of the engine changes.
void CaptureSlotRecord(SaveSlotRecord* record);
