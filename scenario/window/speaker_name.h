// The speaker's name in a given window: DrawSpeakerName does this for the
// current window, the backlog view for its own record.
#pragma once
#include <cstddef>

class CDrawRect;
struct CMsgWindow;

void DrawSpeakerNameIn(CMsgWindow* window, const char* name, CDrawRect* collector, int resetY, int usePlate);

// The name of a text that begins with one in square brackets, copied into
// `name` (cut on a character boundary to `size`); returns where the text goes
// on after the ']' (or at its end), or null when the text has no name.
const char* SplitSpeakerName(const char* text, char* name, size_t size);
