// What the settings screen changes reaches the engine at once: the levels of
// the channels and of the movie's sound, the three switches of music, voices
// and effects, and the per-speaker levels and switches. Sound that is not
// available keeps the values without touching a channel.
#pragma once

class CDirectShow;

// Levels 0 (loudest) to 100 (silent).
void ApplyMusicLevel(int level, CDirectShow* movie);
void ApplyVoiceLevel(int level);
void ApplyEffectLevel(int level);

// Off keeps what plays in "bgm" and stops it; on starts a looping music
// again; the movie follows the switch.
void ApplyMusicSwitch(int on, CDirectShow* movie);
// Off stops the voice.
void ApplyVoiceSwitch(int on);
// Off stops the ambience and effect slot 0 (releasing a script that waits
// for an exclusive effect); on starts a looping ambience again.
void ApplyEffectsSwitch(int on);

// Every speaker bound to the settings row `item` (its slider or its switch).
void SetVoiceVolume(int item, int level);
void SetSpeakerVoice(int item, int on);
// The first speaker bound to the row, or -1.
int FirstSpeakerOf(int item);
