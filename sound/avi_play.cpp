#include "sound/avi_play.h"

int AviPlay(const char*) { return 0; }
int AviStop() { return 0; }
