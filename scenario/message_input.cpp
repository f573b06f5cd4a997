/*
 * Entry points the frame procedure calls for the player's input; their bodies are empty.
 */
#include "scenario/message_input.h"

void MsgOnClick(int) {}
void MsgOnPress() {}
void MsgOnCancel() {}
void MsgOnKey(uint32_t) {}
void MsgOnWheel(uint32_t) {}
void MsgOnMouseMove() {}
