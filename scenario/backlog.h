// The backlog: every message shown, kept for the player to read back.
#pragma once

// Adds a message text (escapes included) to the backlog.
void AddBacklogEntry(const char* text);
