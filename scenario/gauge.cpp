#include "scenario/gauge.h"

CGauge** g_ppGauge = nullptr;
int g_nGaugeCount = 0;
