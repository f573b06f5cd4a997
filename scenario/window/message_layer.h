// The message layer put back on the front screen after the per-tick redraw
// of a moving scene has copied the scene over it.
#pragma once
#include <cstdint>

// The backlog view while it is open; else the current window's page when it
// is shown: the log line and the part of the text line typed so far. With
// the whole page at once (text speed 3) a window whose page is still empty
// while its typewriter stands inside a text line is restarted instead: shown
// empty, and the text resumed unless skipping.
void RestoreMessageLayer();

// A digest of what RestoreMessageLayer draws from besides the screens: the
// wait, the window and its buttons, the page's text and where the
// typewriter stands, the text settings. False, with no digest, when the
// restore would restart the typewriter rather than only draw.
bool MessageLayerDigest(uint64_t* digest);
