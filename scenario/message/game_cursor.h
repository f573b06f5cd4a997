// The mouse as the message input sees it.
#pragma once

// The cursor of the last input poll in 1024 x 600 picture coordinates.
void GetGameCursorPos(int* x, int* y);
