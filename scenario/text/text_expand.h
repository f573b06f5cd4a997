// The message text of a script text line made again from the line, as the
// typewriter reads it: for the page that was shown when a game was saved.
#pragma once
#include <string>

#include "scenario/script/var_list.h"

// Writes the message of `line` into g_pTextBuf and points the root
// context's read position at its start. The speaker name goes to g_szSpeaker
// instead of into the text; string variables (root list) are put in. A line
// that does not start like a message gives the empty text.
void ExpandTextLine(const char* line);
// The text ExpandTextLine would write for `line`, string variables taken
// from `vars`; nothing else changes.
std::string ExpandedMessage(const char* line, CVarNode* const* vars);
