// What lies under a button redrawn in place, for the graphics layer's button
// drawing: the darkened scene and the frame of the open backlog view, or the
// part of the shown message window.
#pragma once
#include <cstdint>

void DarkenUnderBacklogButton(int x, int y, int w, int h, uint8_t* destination);
void RedrawWindowUnderButton(int x, int y, int w, int h, uint8_t* destination);
