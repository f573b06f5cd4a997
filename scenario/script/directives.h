// The caret directives: jumps, calls and returns across files, conditional
// blocks, switches and loops, with the control stack of the root context.
// Blocks and loops work on the lines of the context they run in (a macro's
// body in a macro call); jumps, calls and returns move the root and end the
// macro calls.
#pragma once
#include "scenario/script/script_context.h"

// The most jsb and gsb frames the control stack holds at once, and the most
// macro calls open at once.
constexpr int kMaxCallDepth = 1000;

// Runs the directive line `line` (starting with '^') of `ctx`.
void RunDirective(CScriptContext* ctx, const char* line);

// Element n of a "jsb" or "gsb" frame of the control stack, or null when
// the frame is damaged.
CVarNode* FrameElement(CVarNode* frame, int n, uint8_t type);
