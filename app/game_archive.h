// The archives beside the program: GRP.AOS, SCR.AOS, BGM.AOS and SE.AOS.
#pragma once

class CArc;

// The game folder's archive `name` opened into `arc`, which `*global` then
// names (an archive that is missing stays closed and finds nothing). A path
// past the file limit is said to be too long rather than left to look missing.
void OpenGameArchive(CArc* arc, CArc** global, const char* name);
