// Sounds asked for by kind ("bgm", "env", "cv", "se") and short name: the
// channel, the play mode, the file found loose beside the program or in the
// kind's archive, the player's switches and speakers; stopping with the voice
// and exclusive-effect rules; the end of a sound; the voice's mouth timing.
#pragma once

class CArc;

// The core's voice archive, which g_pCvArc points at while it is open; a
// voice reopens it when the voice channel has closed it. Set by the core at
// start-up (FillSoundCalls); null leaves voices to loose files.
extern CArc* g_pCvArcHome;

// 1 when the sound was played or left out by the rules, 0 on error. `name`
// is the caller's writable text and may be cut.
int PlayNamedSound(const char* kind, char* name, int mode, int slot);
void StopSound(int channel);
void StopAllEffects();
// WM_USER+1 with the channel number, once the core has dropped the ends of
// sounds replaced since.
void OnSoundEnded(int channel);
