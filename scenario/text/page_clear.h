// The page clear of the current message window (effect codes 1 and 2).
#pragma once

// The window emptied (code 1 redraws it over the scene and puts it on the
// window, the whole picture after a pending full redraw; code 2 shows it
// without putting it on the window); then slot 0 is popped, the log line
// emptied, the typewriter's pointers go back to the start of the text
// buffer, the next pass idles and the page's own wait (its prompt, or the
// typing a skipped page end left) is released.
void ClearMessagePage(int code);
