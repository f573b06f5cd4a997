// The processor check that switches the "MMX" pixel loops on.
#pragma once

// 1 no CPUID, 2 no MMX, 3 MMX without CMOV, 4 MMX with CMOV; measured once.
int CheckCpu();
