// A loose sound file read through the same kind of view as an archive
// member, so one reader serves both.
#pragma once
#include "frame/arc.h"

// The whole file as a view (views are 32-bit: a larger file is read up to
// 4 GiB); false when it cannot be opened.
bool OpenLooseFileView(const char* path, ArcStream* view);
