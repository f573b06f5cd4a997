/*
 * Classifies the processor once per run and keeps the non-zero result in a static, so later calls
 * do not query again.
 */
#include "frame/cpu_check.h"

#include "platform/system/system.h"
#include "platform/platform.h"

int CheckCpu() {
  static int s_nResult = 0;
  if (s_nResult != 0) return s_nResult;
  plat::Get().Sleep(10);
  plat::CpuFeatures cpu = plat::QueryCpu();
  if (!cpu.hasCpuid)
    s_nResult = 1;
  else if (!cpu.mmx)
    s_nResult = 2;
  else
    s_nResult = cpu.cmov ? 4 : 3;
  return s_nResult;
}
