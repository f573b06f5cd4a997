// The backlog: every message shown, kept for the player to read back, each
// entry laid out on a backlog page when it is added.
#pragma once

// Adds a message text (escapes included) to the backlog: the entry takes the
// text mode and the voice of the message (g_szVoiceName, emptied), and its
// rectangle on the current backlog page, or on a new page when it no longer
// fits (the previous entry then ends its page with "\f").
void AddBacklogEntry(const char* text);

// A text that ends with "\f" or "\F": the last entry of a backlog page.
bool EndsBacklogPage(const char* text);
