// Pictures a saved game names: a picture's record, and the slot after it,
// keep the first 15 bytes of its name.
#pragma once

// Tells the author, naming the picture, when `name` is longer: the picture
// loads under its whole name, but a saved game would look it up under the
// shortened one. Called where a script sets a picture that a save keeps,
// which is where the whole name is still known.
void WarnPictureNameCut(const char* name);
