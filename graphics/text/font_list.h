// The list of installed fixed-pitch Japanese faces the settings screen offers.
// Main thread only.
#pragma once

constexpr int kFontListSize = 1024;
constexpr int kFontNameSize = 256;  // each buffer; a name holds at most 31 bytes

// kFontListSize zero-filled buffers while the list is built, else null.
extern char* g_apszFontName[kFontListSize];
// At most kFontListSize - 1: further faces are left out.
extern int g_nFontCount;

// Made once at start-up (again after FreeFontList). Names are cut to 31
// bytes of Shift-JIS on a character boundary, as a LOGFONTA holds them.
void BuildFontList();
void FreeFontList();
// The index of the first name equal to `face` byte for byte, or -1.
int FindFontIndex(const char* face);
// 1 with the name copied to `out` (room for 32 bytes) for an index in the
// list, else 0 and `out` untouched.
int GetFontName(int index, char* out);
// The name of the face text asked for in `face` is drawn in, as the list
// names it: an installed face its own, one that is not its stand-in's; empty
// when no Japanese face is installed. `out` has room for 32 bytes.
void GetDrawnFaceName(const char* face, char* out);
