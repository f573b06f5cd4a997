// The message layer put back on the front screen after the per-tick redraw
// of a moving scene has copied the scene over it.
#pragma once

// The backlog view while it is open; else the current window's page when it
// is shown: the log line and the part of the text line typed so far. With
// the whole page at once (text speed 3) a window whose page is still empty
// while its typewriter stands inside a text line is restarted instead: shown
// empty, and the text resumed unless skipping.
void RestoreMessageLayer();
