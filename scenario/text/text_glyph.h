// What the typewriter and the untimed text layout share: the escape marks,
// the voice name after a voice escape, and one glyph put at the text cursor.
#pragma once
#include <cstddef>

struct CMsgWindow;

// '\' and '@' start an escape; the character after them says which.
inline bool IsEscapeMark(char c) { return c == '\\' || c == '@'; }

// Voice names are at most this long.
constexpr size_t kVoiceNameMax = 16;
// Bytes of the voice name at `name`: up to kVoiceNameMax, ending before a
// lead byte, the end of the text or an escape mark; with `inLayout` also
// before CR, LF and '['.
size_t VoiceNameLength(const char* name, bool inLayout);

// The glyph advance: the character gap plus the font width.
int GlyphAdvance(const CMsgWindow* window);

// Draws the glyph of the two bytes at `p` at the window's text cursor (one
// byte when the text ends after it: the end is never stepped over), counts
// it, moves the cursor on and breaks the line where the rule says. Returns
// the bytes it took.
size_t PutTextGlyph(CMsgWindow* window, const char* p);
