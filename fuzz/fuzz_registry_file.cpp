// The registry file on arbitrary bytes: a key opened as start-up opens it.
// A file the reader accepts, and the key it adds to it, must read back the
// same values at the next open.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_game_dir.h"
#include "platform/files/registry_store.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeFuzzGameDir({"qel"}, "/dev/shm");
  setenv("XDG_CONFIG_HOME", FuzzGameDir().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PutFuzzFile("qel/registry.ini", data, size);
  for (const char* key : {"Software\\Tamsolde\\qel-fuzz", "Software\\Tamsolde\\SECTION"}) {
    plat::RegistryValues first, again;
    if (!plat::OpenRegistryKey(key, &first)) continue;
    if (!plat::OpenRegistryKey(key, &again) || again != first) std::abort();
  }
  return 0;
}
