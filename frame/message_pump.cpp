#include "frame/message_pump.h"

#include "platform/platform.h"

void PumpOneMessage(uint32_t* lastPass) {
  plat::IPlatform& p = plat::Get();
  plat::Message msg;
  if (p.PeekMessage(&msg)) p.DispatchMessage(msg);
  if (p.GetActiveWindow() == nullptr)
    p.Sleep(30);
  else if (p.Now() - *lastPass > 33)
    p.Sleep(0);
  else
    p.Sleep(1);
  *lastPass = p.Now();
}
