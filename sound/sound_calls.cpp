/*
 * The hook table; both entries start null, so calls do nothing until set.
 */
#include "sound/sound_calls.h"

CSoundCalls g_SoundCalls;
