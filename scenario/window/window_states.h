// The shown states of the message windows around the commands that change
// the whole picture.
#pragma once

// Every window marked not shown yet (2): the next text shows it again.
void MarkWindowsNotShown();
// Every shown window taken off the front screen (its rectangle put back
// from the scene screen) and marked not shown yet.
void TakeShownWindowsOff();
