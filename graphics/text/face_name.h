// Face names as the fonts are asked for by: Shift-JIS of at most 31 bytes,
// as a LOGFONTA holds them.
#pragma once
#include <cstddef>

// Cut on a character boundary (never half a double-byte pair) to fit
// `outSize` bytes with the terminator; the rest of `out` is zero-filled. A
// null name gives an empty one.
void CopyFaceName(char* out, size_t outSize, const char* name);
// Equal without regard to ASCII case, within the first `limit` bytes. The
// second byte of a pair is compared as it is: it may fall in the letters'
// range without being one.
bool SameFaceName(const char* a, const char* b, size_t limit);
