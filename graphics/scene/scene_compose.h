// The scene composed from its records into the base and scene screens in
// layer order, and the rectangle operations on the full-size screens that
// the message system and the commands use.
#pragma once
#include <cstdint>

#include "graphics/gdi_types.h"
#include "platform/wintypes.h"

// Painted on the base and scene screens while the background is not in use.
extern COLORREF g_dwFillColor;

// Background (or fill colour), normal sprites, raster wave or overlays, wait
// buttons with captions; with `full` the system sprites as well, else the
// redraw-pending flag is set.
void ComposeScene(int full);
// Every shown wait button with its caption on the scene screen: in its
// resting look, which it takes again, or (`keepLooks`, for the per-tick
// redraw during a button wait) in the look the player's cursor gave it.
void DrawWaitButtons(bool keepLooks);
// The full composition, and the clean screen built beside it from the base
// screen's picture and the system sprites: no overlays, no wait buttons.
// Each animation steps once.
void ComposeSceneWithClean();

// Fills (percent 0) or tints an inclusive rectangle whose rows count from the
// picture's bottom; clipped to the picture.
void FillRectColor(const RECT* rect, int red, int percent, uint8_t* destination, const uint8_t* source, int green,
                   int blue);
// An inclusive rectangle copied to the same place of another 1024 x 600 picture.
void CopyRectToScreen(const RECT* rect, uint8_t* destination, const uint8_t* source);
// The first rectangle when given, else the second; nothing without a source.
void CopyScreenRect(const RECT* rect, const uint8_t* source, uint8_t* destination, const RECT* second);
