// A channel's whole buffer back to silence (zero bytes: every channel is 16-bit).
#pragma once
#include <cstring>

#include "platform/audio/audio.h"

inline void SilenceBuffer(plat::IAudioBuffer& buffer) {
  void* part = nullptr;
  void* rest = nullptr;
  uint32_t bytes = 0;
  uint32_t restBytes = 0;
  if (buffer.Lock(0, buffer.Bytes(), &part, &bytes, &rest, &restBytes)) {
    std::memset(part, 0, bytes);
    buffer.Unlock();
  }
}
