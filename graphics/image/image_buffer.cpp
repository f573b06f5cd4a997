/*
 * Holds the shared work block's pointer, left null until start-up sets it.
 */
#include "graphics/image/image_buffer.h"

uint8_t* g_pImageBuf = nullptr;
