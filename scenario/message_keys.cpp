/*
 * The non-click input handlers; each body is empty and changes no state.
 */
#include "scenario/message_keys.h"

void MsgOnPress() {}
void MsgOnCancel() {}
void MsgOnKey(uint32_t) {}
void MsgOnWheel(uint32_t) {}
void MsgOnMouseMove() {}
