/*
 * Holds the static, zero-filled line buffer that g_pTextBuf points at.
 */
#include "scenario/text/text_buffer.h"

namespace {

char s_TextBuf[kTextBufSize];

}  // namespace

char* const g_pTextBuf = s_TextBuf;
