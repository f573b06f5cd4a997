/*
 * The sleep branches are tested in order: no active window wins over a late pass, and a late pass
 * wins over the idle wait.
 */
#include "frame/message_pump.h"

#include "platform/platform.h"

void PumpOneMessage(uint32_t* lastPass, uint32_t idleMs) {
  plat::IPlatform& p = plat::Get();
  plat::Message msg;
  const bool took = p.PeekMessage(&msg);
  if (took) p.DispatchMessage(msg);
  if (p.GetActiveWindow() == nullptr)
    p.Sleep(30);
  else if (p.Now() - *lastPass > 33)
    p.Sleep(0);
  else if (idleMs > 0 && !took)
    p.WaitForEvents(idleMs);
  else
    p.Sleep(1);
  *lastPass = p.Now();
}
