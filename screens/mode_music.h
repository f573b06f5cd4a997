// The music channel as the screens that fade it and poll it see it.
#pragma once

// Attenuation L + (100 - L) * s / 255 (at most 100, L the player's music
// level) applied to the music channel, for s from 0 to 254.
void SetMusicFadeLevel(int s);
// Whether the music channel holds a sound; its name is read under its lock,
// since the channel's thread clears it when a sound played once has ended.
bool IsMusicPlaying();
