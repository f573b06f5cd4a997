// The windows are not drawn yet: the interpreter's state changes stand alone
// until the window drawing arrives behind these entry points.
#include "scenario/message_draw.h"

void DrawMessageWindow(CMsgWindow*, int, int) {}
void DrawChoices(CMsgWindow*, int) {}
void DrawSpeakerName(const char*, int, int) {}
void DrawTextRun(CMsgWindow*, const char*) {}
void PresentMessageWindow(CMsgWindow*, int) {}
void RestoreMessageWindow(CMsgWindow*) {}
void RedrawScene(int) {}
void ShowMessageWindow(CMsgWindow*, int, int) {}
