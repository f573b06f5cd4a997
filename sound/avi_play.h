// AVI playback over the picture: the file's frames stretched over the whole
// client area in the platform's overlay, above the game picture, with its
// sound at full level, until AviStop. The end of the file keeps the last
// frame; input reaches the game underneath. Main thread.
#pragma once
#include <cstdint>

// The player shown now, 0 when none.
extern uint32_t g_nAviDevice;

// What AviPlay answers for a file that is missing or shows nothing.
constexpr int kAviCannotOpen = 275;

// 0 playing, else kAviCannotOpen and nothing shown. An AVI that plays
// already is stopped first.
int AviPlay(const char* path);
// 0; the overlay is gone and the picture shows again.
int AviStop();
// For a question asked over the AVI: held on its frame and silent, or going
// on from it; and its overlay hidden, so that the picture under it shows, or
// shown again. Nothing without an AVI.
void AviHold(bool held);
void AviHideOverlay(bool hidden);
// An AVI is shown and its overlay not hidden.
bool AviCovers();
// The frame shown now into 1024 x 600 pixels of `pitch` bytes a row (black
// before the first); false without an AVI.
bool AviCopyFrame(void* pixels, int pitch);
