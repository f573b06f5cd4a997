// What the script's `float` 11 may open with the desktop's opener: an http or
// https address, or a file inside the game folder.
#pragma once

// Hands `target` (Shift-JIS) to the opener when it is allowed; false when it
// was refused or could not be handed over. A file is named relative to the
// game folder; ".." components, absolute paths, drives, wildcards, other
// schemes and names that are not an existing file there are refused.
bool OpenDocument(const char* target);
