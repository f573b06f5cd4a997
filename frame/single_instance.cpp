#include <new>

#include "frame/single_instance.h"

int AcquireSingleInstance(plat::SingleInstance** out) {
  auto* lock = new (std::nothrow) plat::SingleInstance;
  if (!lock) return 0;
  if (!lock->Acquire("_Q_E_L_1_9_")) {
    delete lock;
    return 0;
  }
  *out = lock;
  return 1;
}
