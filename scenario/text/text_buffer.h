// The line buffer: the message text of the current line and, for the variable
// commands, the rest of the line after the keyword.
#pragma once
#include <cstddef>

constexpr size_t kTextBufSize = 65536;

// Always points at a zero-filled block of kTextBufSize bytes.
extern char* const g_pTextBuf;
