/*
 * Defines the shared image buffer pointer, which starts null.
 */
#include "graphics/image_buffer.h"

uint8_t* g_pImageBuf = nullptr;
