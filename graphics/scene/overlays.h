// The overlay layers the core owns and draws over the scene on each pass:
// falling particles and the filter picture.
#pragma once

#include "graphics/scene/fall_layer.h"
#include "graphics/scene/filter_layer.h"
