// The parts of a return to the title that the script command `backtitle`
// and the menu's return share.
#pragma once

// Music (unless it is kept or has no recorded name; its mode is then 0),
// ambience, the voice (its mouths come to rest) and effect slot 0 (an
// exclusive effect's wait is released) stop.
void StopSoundsForTitle();

// The script "TITLE" from its label "START": the macro calls end, the root
// context is named after it, the read marks are saved, the control stack is
// cut back to its "top" mark, the window shows the plain title and the next
// frame resets the message system.
void RestartAtTitleScript();
