/*
 * Keeps the gauge list as a calloc'd array of pointers to zero-filled gauges, with g_nGaugeCount
 * holding how many were made, and draws one gauge's bar into the scene screen.
 */
#include "scenario/scene/gauge.h"

#include <cstdlib>

#include "graphics/scene/scene_compose.h"
#include "graphics/screen/virtual_screen.h"

CGauge** g_ppGauge = nullptr;
int g_nGaugeCount = 0;

int MakeGauges(int count) {
  FreeGauges();
  if (count <= 0) return 1;
  auto** list = static_cast<CGauge**>(std::calloc(static_cast<size_t>(count), sizeof(CGauge*)));
  if (!list) return 0;
  g_ppGauge = list;
  for (int i = 0; i < count; ++i) {
    list[i] = static_cast<CGauge*>(std::calloc(1, sizeof(CGauge)));
    if (!list[i]) {
      // Only the first i gauges exist, so the count is set to i and FreeGauges frees just those.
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

void DrawGaugeBar(const CGauge& g) {
  if (g.m_nMax == 0 || !g_pVsSceneBits) return;
  // Computed in 64 bits: a value of 50, a width of 200 and a maximum of 100 give 100 pixels, from
  // m_nX to m_nX + 99.
  const int64_t length = int64_t{g.m_nValue} * g.m_nW / g.m_nMax;
  if (length <= 0) return;
  const RECT bar{g.m_nX, g.m_nY, static_cast<int32_t>(g.m_nX + length - 1), g.m_nY + g.m_nH + 1};
  FillRectColor(&bar, g.m_nRed, g.m_nTint, g_pVsSceneBits, g_pVsSceneBits, g.m_nGreen, g.m_nBlue);
}
