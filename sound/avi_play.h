// AVI playback over the picture. Not built yet: nothing ever plays.
#pragma once

// 0 playing or stopped, else an error code.
int AviPlay(const char* path);
int AviStop();
