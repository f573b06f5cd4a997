// The end of the cross-fade after a game was loaded (effect code 80), once
// the loaded picture is in place and the effect popped.
#pragma once
#include <cstdint>

// The wait state and the no-prompt flag saved with the game come back; the
// page is shown again when text was on it, and a choice waits again with its
// choices drawn in grey, else the typewriter resumes in slot 0.
void FinishLoadFade(int32_t pending, int32_t noPromptEnd);
