// The message layer put back on the front screen after the per-tick redraw
// of a moving scene has copied the scene over it.
#pragma once

// Nothing under the backlog view or without a shown current window. With the
// whole page at once (text speed 3) a window whose page is still empty while
// its typewriter stands inside a text line is restarted: shown empty, and
// the text resumed unless skipping.
void RestoreMessageLayer();
