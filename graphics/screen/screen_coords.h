// Between window-client and picture coordinates in each screen mode, and the
// cursor as the picture sees it.
#pragma once
#include "graphics/screen/d3d_presenter.h"
#include "platform/wintypes.h"

// Where the screen mode puts the 1024 x 600 picture in the client area: 1:1
// at the origin in mode 0, at the window's centring offsets in mode 2, the
// presenter's destination in mode 1.
PictureArea ModePictureArea();
// Where the picture is seen now: `placed`, or over the whole client area
// while it stands where an AVI stood.
PictureArea SeenPictureArea(const PictureArea& placed);
// SeenPictureArea of the mode's: where the picture is presented and the
// cursor read.
PictureArea CurrentPictureArea();
// A question over an AVI shows the AVI's held frame, and itself, where the
// AVI stood: over the whole client area, whatever the screen mode.
void StandPictureWhereTheAviStood(bool standing);

// The conversions of one area; divisions truncate toward zero and a result
// past the int range is held at its end. An empty area leaves the point as it
// is.
POINT ClientToPicture(const PictureArea& area, POINT client);
POINT PictureToClient(const PictureArea& area, POINT picture);

// A client point converted to the picture in place.
void ClientToGame(POINT* pt);
// The key manager's last polled cursor, in client coordinates and converted.
void GetMouseClientPos(POINT* pt);
void GetMouseGamePos(POINT* pt);
// The system cursor now, converted.
void GetCursorGamePos(POINT* pt);
// Moves the system cursor to a picture point (and tells the key manager); the
// client point is held within 16-bit coordinates.
void SetCursorGamePos(POINT pt);
void SetCursorGamePosXY(int x, int y);
// The glide of the cursor thread toward a picture point.
void MoveCursorSmooth(POINT pt);

// The black bars beside or above and below the picture in a full-screen mode;
// returns how many of `out` were filled (0 in mode 0).
int BorderRects(int mode, const PictureArea& area, RECT out[2]);
