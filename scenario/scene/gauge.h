// The gauges made by `gg`: bars over the scene showing a value against a
// maximum.
#pragma once
#include <cstdint>

struct CGauge {
  uint8_t m_nRed, m_nGreen, m_nBlue;
  int16_t m_nX, m_nY, m_nW, m_nH;
  int8_t m_nTint;       // percent, for the bar's fill
  uint8_t m_bShown;     // 0 hidden, 1 shown
  int16_t m_nDirection; // 0 left to right; 1 to 3 accepted, not drawn
  int16_t m_nMax;
  int16_t m_nValue;
};

extern CGauge** g_ppGauge;
extern int g_nGaugeCount;

// The most gauges a list holds, and what a saved game brings back.
constexpr int kMaxGauges = 4096;

// Replaces the list with `count` zero-filled gauges (none for 0 or less),
// freeing the old one. 1 made, 0 out of memory (the list is then empty).
int MakeGauges(int count);
void FreeGauges();
// The gauge at `index`, or null when the index is not one of the list's.
CGauge* GaugeAt(int index);
// The bar into the scene screen: value / maximum of the width, h + 2 rows
// (as the games were made with); nothing for a maximum of 0.
void DrawGaugeBar(const CGauge& g);
