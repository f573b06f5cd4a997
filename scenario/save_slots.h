// The save slots found in "save". Not built yet: no slot is known.
#pragma once

// Reads which slots hold a game (start-up).
void ScanSaveSlots();
