// How the commands that start an effect make the script wait for it.
#pragma once

// The script waits in PND_EFFECT; in text mode 0 saving and loading are off
// until the effect's end turns them on again.
void WaitForEffect();
