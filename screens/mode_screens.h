// The nine modal screens the core holds, each in its own files: the logo, the
// yes/no question, the save and load screen, the settings, the picture and
// scene galleries, the music room, the ending list and the movie screen.
#pragma once

#include "screens/bgm_mode.h"
#include "screens/cg_mode.h"
#include "screens/config_mode.h"
#include "screens/ending_mode.h"
#include "screens/h_mode.h"
#include "screens/logo_mode.h"
#include "screens/movie_mode.h"
#include "screens/msg_mode.h"
#include "screens/prog_mode.h"
#include "screens/save_mode.h"
