// The runners of slot 0 behind RunSceneEffect and RunScreenTransition, and
// the whole-picture copies they share. The pictures are the views of the
// screens that RunFrameEffects makes.
#pragma once

class CBuffer;

// Codes 0 to 2 and 71 to 75: animated sprites, raster wave and overlays kept
// moving, the message layer restored over them.
int RedrawMovingScene(CBuffer* front);
// Codes 71 to 74: to and from black or white.
int RunScreenFade(int code, CBuffer* front, CBuffer* clean);

void CopyPicture(CBuffer* destination, const CBuffer* source);
void MakeSceneView(CBuffer* view);
