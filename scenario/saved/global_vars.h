// Global script variables: they outlive a game and are kept in global.dat.
#pragma once
#include <cstdint>

#include "scenario/script/var_list.h"

// '%', '$' and '!' nodes, in the order they were first set.
extern CVarNode* g_pGlobalVarList;

// Name bytes are stored in global.dat lowered by this constant (modulo 256),
// their terminator too; loading raises them again.
constexpr uint8_t kGlobalNameShift = 0x5A;

// Writes global.dat from the list.
void SaveGlobalVars();
// Replaces the list with global.dat's entries up to the end word, or creates
// the file holding only its end word. A file that cannot be read or holds a
// damaged entry leaves the list as it was and is kept aside
// (KeepUnreadableFile) before the next write; one that ends inside an entry
// or before its end word gives the whole entries before it, and is kept
// aside too.
void LoadGlobalVars();

// The first global variable of that name, the case of its letters aside:
// the text of a string; for an integer null, with its value in *value (0
// for anything else and for a missing name).
const char* GetGlobalVar(const char* name, int* value);
// Whether a global variable of that name exists, whatever its type and value.
bool HasGlobalVar(const char* name);

// The save slots looked at once the settings are read: global.dat is read
// once more. A file that could not be read is neither read nor reported a
// second time.
void ScanSaveSlots();
