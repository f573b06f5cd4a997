// The statements a script line can hold, run by ScriptStep on the context
// the line belongs to. `line` is the normalised text of the line.
#pragma once
#include "scenario/script/script_context.h"

class CQelBase;

void RunTextLine(CScriptContext* ctx, const char* line);
void RunEmptyLine();
void RunStringAssign(CScriptContext* ctx, const char* line);
void RunIntAssign(CScriptContext* ctx, const char* line);
void RunChoiceLine(const char* line);
void RunLabelLine(const char* line);
void RunCall(CScriptContext* ctx, const char* line);

// A variable by exact name: the context's list first, then the root's.
CVarNode* FindScriptVar(CScriptContext* ctx, const char* name);

// Whether the frame procedure runs the next line in the same pass.
void SetStepAgain(int again);
