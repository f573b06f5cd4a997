// The sprite drawing's multiplication table: row a, entry b = a * b / 255.
#pragma once
#include <cstdint>

// 256 rows of 256 bytes, allocated by the engine start-up.
extern uint8_t* g_apAlphaTable[256];

// Fills every allocated row; rows not allocated are left out.
void BuildAlphaTable();
