// The interpreter: one logical line of a script context per step. The frame
// procedure steps the deepest context while nothing is pending, and again in
// the same pass while the step leaves CQelBase::m_bStepAgain set.
#pragma once
#include "scenario/script/script_context.h"

// Code of the command being run, -1 none.
extern int g_nCmdCode;

// Runs the next line of `ctx`. At the end of a macro's body the call returns
// and its caller's next line runs in the same step. Past the last line of the
// file, and after a ret without a call, the script has ended: one message,
// then no line runs until a script is loaded.
void ScriptStep(CScriptContext* ctx);

// The context the frame procedure steps: the root or its innermost macro
// call, kept by the macro calls themselves (macro_call.cpp) so that no step
// walks the chain.
CScriptContext* DeepestContext();

// True while the script has ended (see ScriptStep).
bool ScriptEnded();
// Ends the script as ret without a call does.
void EndScript();
