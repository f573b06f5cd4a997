// The line reader: turns the Shift-JIS text of a script (physical lines ended
// by CR LF, the whole text ended by NUL) into logical lines, classified by
// their first byte and normalised: statements lose their blanks, choice lists
// gather their slashes, text lines gather the physical lines of one message.
#pragma once
#include <cstddef>

// Every logical line is assembled in a buffer of this size.
constexpr size_t kScriptLineSize = 65536;

// Reads one logical line into `dst` (`dstSize` bytes, at least 1), always
// terminated; a line longer than the buffer is cut on a character boundary and
// the rest of it passed over. Advances *read past what it consumed; at the end
// of the text it writes an empty line and leaves *read on the NUL. Text-line
// errors are shown to the author. Consecutive text lines join into one
// message when `joinLines` is set (every text mode but 2), and after a
// speaker name always. Returns `dst`.
char* ReadScriptLine(char* dst, size_t dstSize, const char** read, bool joinLines);

// Advances to the next CR LF pair or NUL without consuming it.
void SkipToLineEnd(const char** read);
