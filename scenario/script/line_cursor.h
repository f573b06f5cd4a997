// Moving a context's current line: the line number and the line node always
// change together. The root walks the file's lines, a macro call its body.
#pragma once
#include "scenario/script/script_context.h"

// The number of a line node (lines are named by their numbers).
int LineNumberOf(const CVarNode* node);

// Makes `node`, a line of the context's own lines, the current line.
void SetCurrentLine(CScriptContext* ctx, CVarNode* node);

// Makes line `n` the current line; false (nothing moves) when there is none.
// The root finds a line of the file at once; a macro call walks its body from
// the current line when `n` lies ahead, else from the start.
bool GoToLine(CScriptContext* ctx, int n);

// The node the root stands on once the script has ended: it has no next line.
CVarNode* ScriptEndMark();
