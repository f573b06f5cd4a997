/*
 * Returns the sound device held by the object that Get returns.
 */
#include "platform/audio/audio.h"

namespace plat {

IAudio* Audio() { return Get().Audio(); }

}  // namespace plat
