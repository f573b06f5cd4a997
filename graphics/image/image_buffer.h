// The work block every picture file is read and unpacked into: large enough
// for any picture file and its unpacked data. Made by the engine start-up.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t kImageBufSize = 78645248;

// Null outside the engine's run.
extern uint8_t* g_pImageBuf;
