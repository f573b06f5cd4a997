// Drawing of the message windows, glyphs, speaker names and name plates,
// choices, the current page and the backlog page on the screens. Screens are
// named by selectors: 0 clean, 1 scene, 2 base, 3 front.
#pragma once
#include <cstdint>

#include "graphics/gdi_types.h"
#include "platform/wintypes.h"

struct CButton;
struct CMsgWindow;
class CDrawRect;

// Told of every glyph drawn in its own colour (not its shadow): the code
// (lead byte * 256 + trail byte), the picture position and the colour. Null
// when nobody listens; the tests log text layout through it.
extern void (*g_pfnGlyphDrawn)(uint16_t code, int x, int y, COLORREF colour);

// One glyph of two bytes on the front screen, with its shadow, in the colour
// the pending state and the read mark give: at the window's text cursor, or
// at a point of the picture.
void DrawWindowGlyph(CMsgWindow* window, const char* glyph);
void DrawGlyphAt(int x, int y, const char* glyph);
// Lays a text out at the window's cursor and draws it, without pacing,
// logging or waits; the cursor advances. Stops at NUL.
void DrawTextRun(CMsgWindow* window, const char* text);
// The speaker name inline as 【name】 or centred on the name plate
// (usePlate 1); the touched rectangle goes to `collector`, or to the window
// at once when there is none.
void DrawSpeakerName(const char* name, CDrawRect* collector, int resetY, int usePlate);
// The current page again: `text`, or the log line when null.
void DrawMessagePage(const char* text, int blit);
void DrawChoices(CMsgWindow* window, int blit);
// Moves the highlight from choice `oldIndex` to `newIndex` (-1 none); `out`
// receives the new one's box.
void HighlightChoice(CMsgWindow* window, int oldIndex, int newIndex, RECT* out);
// The window from the `source` screen drawn onto `destination`: restored
// areas, frame image, window buttons, name plate.
void DrawMessageWindow(CMsgWindow* window, int source, int destination);
// The same onto the front screen, after a pending redraw of the scene; with
// `blit` its rectangle (the whole picture after a redraw) is put on the window.
void ShowMessageWindow(CMsgWindow* window, int source, int blit);
void DrawNamePlate(int destination, int source);
// A rectangle of the current window's frame restored and redrawn.
void MsgRedrawWindowRect(int destination, const RECT& rect);
// A tooltip's rectangle restored from the scene screen, with the part of the
// current window's frame under it.
void RestoreTooltipArea(int destination, const RECT& rect);
// The window button the window's drawing gives its hover look: the first one
// under the cursor (edges inside), while the program is in front and the
// cursor is on the picture; null otherwise.
CButton* PointedButton(const CMsgWindow* window);
// The backlog page from g_pBacklogPage on.
void DrawBacklogView();
// Puts the window's rectangle (or, with `whole`, the whole picture) on the window.
void PresentMessageWindow(CMsgWindow* window, int whole);
// Restores the window's rectangle of the front screen from the clean screen.
void RestoreMessageWindow(CMsgWindow* window);
// The scene composed again: with `hideWindows` 1 without the system sprites
// (the player hides the windows, the backlog view), with 0 with them, and
// the windows the player had hidden shown again with their pages.
void RedrawScene(int hideWindows);
