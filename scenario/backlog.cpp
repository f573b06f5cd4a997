#include "scenario/backlog.h"

// Entries are laid out with the backlog window, which does not exist yet.
void AddBacklogEntry(const char*) {}
