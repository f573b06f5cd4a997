// The effect queue's per-tick run: slot 0's transition or effect step, the
// animated sprites and the overlays. The runners come with the transitions;
// until then a tick changes nothing.
#pragma once

// Non-zero when the front screen changed; the caller presents the whole picture.
int RunFrameEffects();
