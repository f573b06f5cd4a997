// Drawing of the message windows, name plates and choices on the screens,
// as the interpreter calls it. Screens are named by selectors: 0 clean,
// 1 scene, 2 base, 3 front.
#pragma once

struct CMsgWindow;

void DrawMessageWindow(CMsgWindow* window, int source, int destination);
void DrawChoices(CMsgWindow* window, int blit);
void DrawSpeakerName(const char* name, int resetY, int usePlate);
void DrawTextRun(CMsgWindow* window, const char* text);
// Puts the window's rectangle (or, with `whole`, the whole picture) on the window.
void PresentMessageWindow(CMsgWindow* window, int whole);
// Restores the window's rectangle of the front screen from the clean screen.
void RestoreMessageWindow(CMsgWindow* window);
// Draws the window from the `source` screen onto the front screen; with
// `blit` its rectangle is put on the window.
void ShowMessageWindow(CMsgWindow* window, int source, int blit);
// The scene composed again before a window is shown over it.
void RedrawScene(int present);
