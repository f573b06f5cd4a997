// The program: the real platform, then the game. Arguments are not used.
#include "app/app_base.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"

int main() {
  int rc;
  {
    plat::SdlPlatform platform;
    plat::Set(&platform);
    rc = QelMain();
    plat::Set(nullptr);
  }
  return rc;
}
