/*
 * Keeps a table of zeroed gauge records. MakeGauges frees the old table and builds a new one,
 * FreeGauges releases it, and GaugeAt answers null outside the table.
 */
#include "scenario/gauge.h"

#include <cstdlib>

CGauge** g_ppGauge = nullptr;
int g_nGaugeCount = 0;

// Returns 1 when the table is made or the count is 0 or less (no table), and 0 when memory runs
// out, after freeing every record made so far.
int MakeGauges(int count) {
  FreeGauges();
  if (count <= 0) return 1;
  auto** list = static_cast<CGauge**>(std::calloc(static_cast<size_t>(count), sizeof(CGauge*)));
  if (!list) return 0;
  g_ppGauge = list;
  for (int i = 0; i < count; ++i) {
    list[i] = static_cast<CGauge*>(std::calloc(1, sizeof(CGauge)));
    if (!list[i]) {
      // The count is set to the records made, so FreeGauges frees exactly those.
      g_nGaugeCount = i;
      FreeGauges();
      return 0;
    }
  }
  g_nGaugeCount = count;
  return 1;
}

void FreeGauges() {
  for (int i = 0; g_ppGauge && i < g_nGaugeCount; ++i) std::free(g_ppGauge[i]);
  std::free(g_ppGauge);
  g_ppGauge = nullptr;
  g_nGaugeCount = 0;
}

CGauge* GaugeAt(int index) {
  if (!g_ppGauge || index < 0 || index >= g_nGaugeCount) return nullptr;
  return g_ppGauge[index];
}
