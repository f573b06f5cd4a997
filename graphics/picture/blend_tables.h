// The screens' blend tables: a multiplication table, built with the tables,
// and the table of whole blends, whose 64 KiB planes are built when a fade
// first asks for one (a fade uses a few of the 256), so that the planes no
// fade reached stay untouched zero pages and take no memory.
#pragma once
#include <cstdint>
#include <mutex>

struct CAlphaTables {
  // T[a][v] = v * (a + 1) / 256.
  uint8_t m_AlphaMulTable[256][256];
  // B[a][s][d] = min(255, T[a][s] + T[255 - a][d]), plane a once it is built.
  uint8_t m_AlphaBlendTable[256][256][256];
  std::once_flag m_PlaneBuilt[256];
};

void BuildAlphaMulTable(CAlphaTables* tables);
// Plane a of the blend table (B[a][s][d] at s * 256 + d), built on the first
// call for it from any thread; needs the multiplication table built.
const uint8_t* AlphaBlendPlane(CAlphaTables* tables, int a);
