// The screen transitions of slot 0 by family. Each runner draws this tick's
// frame of its codes from the old picture (the clean screen) to the new one
// (the base screen) and finishes them; it answers -1 for a code that is not
// of its family.
#pragma once
#include <cstdint>

class CBuffer;

// 17 to 22: the zooms and zoom-rotations.
int RunZoomTransition(int32_t code, CBuffer* front, CBuffer* oldPicture, CBuffer* newPicture);
// 6, 7, 9 to 16, 23 to 28, 31, 37 and the load cross-fade 80.
int RunWipeTransition(int32_t code, CBuffer* front, CBuffer* oldPicture, CBuffer* newPicture);
// 29, 30 and 32 to 36: the old picture dissolving into the effect and the new
// one out of it.
int RunHalvesTransition(int32_t code, CBuffer* front, CBuffer* oldPicture, CBuffer* newPicture);
