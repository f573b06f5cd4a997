// The screens' spoken clips: played as effects on effect slot 0 (channel 3),
// once, so the effects switch governs them.
#pragma once
#include <cstdint>

// A clip's end comes as a message: a wait for it rests this long at most.
constexpr uint32_t kClipRestMs = 100;

// The clip on effect slot 0; 0 when it could not be played. `name` is
// copied first.
int PlayScreenVoice(const char* name);
// Whether effect slot 0 holds a sound (its name is not empty).
int IsSeSlotPlaying();
// The clip on effect slot 0 stopped, after an exclusive effect's wait there
// is released.
void StopDialogVoice();
// The voice channel stopped, its mouths reset.
void StopVoiceChannel();
// What effect slot 0 plays now, to tell a clip of one's own from a later one.
uint32_t SeSlotGeneration();
