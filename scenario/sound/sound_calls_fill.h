// The scenario's side of what the channels call up into (sound/sound_calls.h),
// and the voice archive that voices reopen.
#pragma once

class CArc;

// Fills g_SoundCalls in and makes `voiceArchive` the one voices reopen; the
// engine start-up calls it once.
void FillSoundCalls(CArc* voiceArchive);
