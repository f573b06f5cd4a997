/*
 * Defines the root script context g_ScriptRoot, value-initialised, whose variable list the script
 * commands use.
 */
#include "scenario/script_context.h"

CScriptContext g_ScriptRoot{};
