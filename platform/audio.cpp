#include "platform/audio.h"

namespace plat {

IAudio* Audio() { return Get().Audio(); }

}  // namespace plat
