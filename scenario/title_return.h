// The parts of a return to the title that the script command `backtitle`
// and the menu's return share.
#pragma once

// Music (unless it is to be kept), ambience, the voice and effect slot 0 stop.
void StopSoundsForTitle();

// The script "TITLE" from its label "START": the macro calls end, the root
// context is named after it, the read marks are saved, the control stack is
// cut back to its "top" mark, the window shows the plain title and the next
// frame resets the message system.
void RestartAtTitleScript();
